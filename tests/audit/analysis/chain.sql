-- Readings and totals that fall on a tie of the ABNT rounding, and a chain
-- that runs backwards in time. Diesel at 4.500 on every nozzle.
INSERT INTO produtos (idProduto, descricao, valVenda) VALUES (2, 'Diesel', 4.500);
INSERT INTO tanques (idTanque, idProduto) VALUES (2, 2);
INSERT INTO bicos (idBico, idTanque) VALUES (1, 2), (2, 2), (3, 2), (5, 2);

INSERT INTO vendas (idVenda, idBico, dtVenda, hrVenda, encerranteInicial, encerranteFinal) VALUES
-- 1: the final 1000.005 rounds to 1000.00 (ties to even), not 1000.01; the
--    gap of 1.25 at 4.500 makes a Total of exactly 5.625, rounded to 5.62.
  (11, 1, '2018-09-10', '08:00:00',  990.000, 1000.005),
  (12, 1, '2018-09-10', '09:00:00', 1001.250, 1010.000),
-- 2: the tie decides whether there is a gap: 2000.00 -> 2000.06 is one,
--    2000.01 -> 2000.06 would not be.
  (21, 2, '2018-09-11', '08:00:00', 1990.000, 2000.005),
  (22, 2, '2018-09-11', '09:00:00', 2000.060, 2010.000),
-- 3: the later sale's start 3001.265 rounds to 3001.26, not 3001.27.
  (31, 3, '2018-09-12', '08:00:00', 2990.000, 3000.000),
  (32, 3, '2018-09-12', '09:00:00', 3001.265, 3010.000),
-- 5: a totalizer that rolled over: 52 was made a day after 51 but sorts
--    before it, so the chain runs backwards in time at the gap.
  (51, 5, '2018-09-20', '08:00:00', 999950.000, 999970.000),
  (52, 5, '2018-09-21', '08:00:00',     10.000,     30.000);
