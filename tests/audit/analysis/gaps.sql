-- One nozzle per case of the walk, all in September 2018 unless said.
INSERT INTO produtos (idProduto, descricao, valVenda) VALUES (1, 'Gasolina', 5.679), (2, 'Diesel', 4.500);
INSERT INTO tanques (idTanque, idProduto) VALUES (1, 1), (2, 2);
INSERT INTO bicos (idBico, idTanque) VALUES (1, 1), (2, 1), (3, 1), (4, 1), (5, 1), (6, 2), (7, 2);

INSERT INTO vendas (idVenda, idBico, dtVenda, hrVenda, encerranteInicial, encerranteFinal) VALUES
-- 1: 1000.004 and 1000.056 round to 1000.00 and 1000.06, a gap of 0.06;
--    the sale of 1 October lies outside the period.
  (101, 1, '2018-09-14', '17:10:41',  990.000, 1000.004),
  (102, 1, '2018-09-14', '17:20:00', 1000.056, 1010.000),
  (103, 1, '2018-10-01', '08:00:00', 1020.000, 1030.000),
-- 2: a break of exactly 0.05 is no gap; the last day of the period counts
--    whatever the time.
  (201, 2, '2018-09-02', '10:00:00',  990.000, 1000.000),
  (202, 2, '2018-09-03', '10:00:00', 1000.050, 1050.000),
  (203, 2, '2018-09-30', '23:30:00', 1100.000, 1110.000),
-- 3: a sale that starts below the previous end is no gap; the August sale
--    would make one if it were in the period.
  (300, 3, '2018-08-31', '12:00:00',  890.000,  900.000),
  (301, 3, '2018-09-01', '00:10:00',  950.000, 1000.000),
  (302, 3, '2018-09-01', '00:20:00',  999.900, 1005.000),
-- 4: 1000.00 to 1012.34 at 5.679: Qtde 12.340000000000032, Total 70.08.
  (401, 4, '2018-09-10', '09:00:00',  980.000, 1000.000),
  (402, 4, '2018-09-10', '09:30:00', 1012.340, 1020.000),
-- 5: one sale, nothing to compare.
  (501, 5, '2018-09-05', '07:00:00',  100.000,  200.000),
-- 6: 601 and 603 end on the same totalizer and chain by idVenda (603 is the
--    earliest sale in time): the gap to 602 starts after 603.
  (603, 6, '2018-09-07', '06:00:00', 1990.000, 2000.000),
  (601, 6, '2018-09-07', '07:00:00', 1995.000, 2000.000),
  (602, 6, '2018-09-07', '08:00:00', 2001.000, 2005.000),
-- 7: a NULL final totalizer sorts first and counts as 0; 701 is at exactly
--    midnight and 702 has no time, so its date-time reads as day zero.
  (702, 7, '2018-09-14', NULL,        500.000,  510.000),
  (701, 7, '2018-09-14', '00:00:00',  400.000,     NULL);
