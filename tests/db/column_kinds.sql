-- One column of each kind the readers distinguish: a row of values, a row
-- of NULLs and a row of zeros with the zero date.
SET SESSION sql_mode = '';

CREATE TABLE kinds (
  id       INT NOT NULL PRIMARY KEY,
  dec3     DECIMAL(15,3) NULL,
  dec0     DECIMAL(9,0) NULL,
  dec0wide DECIMAL(15,0) NULL,
  dbl      DOUBLE NULL,
  flt      FLOAT NULL,
  i        INT NULL,
  iu       INT UNSIGNED NULL,
  bi       BIGINT NULL,
  dt       DATE NULL,
  tm       TIME NULL,
  dtm      DATETIME(3) NULL,
  ts       TIMESTAMP NULL DEFAULT NULL,
  txt      VARCHAR(40) NULL
) ENGINE=InnoDB;

INSERT INTO kinds VALUES
  (1, 1000.056, 123456789, 123456789012345, 2.35495, 0.1, -7, 4294967295, 9007199254740993,
   '2018-09-14', '14:05:33', '2018-09-14 14:05:33.250', '2018-09-14 14:05:33', 'Bico ção € ⛽🚗'),
  (2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (3, 0, 0, 0, 0, 0, 0, 0, 0, '0000-00-00', '00:00:00', '0000-00-00 00:00:00', '0000-00-00 00:00:00', '');

CREATE PROCEDURE two_results()
BEGIN
  SELECT 1 AS v;
  SELECT 2 AS v;
END;
