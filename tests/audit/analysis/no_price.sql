-- Nozzle 8 has no tank and nozzle 9 a tank without a product: both have no
-- price. Nozzle 9 has two gaps, after a priced gap on nozzle 1 and before
-- priced gaps on nozzles 10 and 11.
INSERT INTO produtos (idProduto, descricao, valVenda) VALUES (1, 'Gasolina', 5.679);
INSERT INTO tanques (idTanque, idProduto) VALUES (1, 1), (3, NULL);
INSERT INTO bicos (idBico, idTanque) VALUES (1, 1), (8, NULL), (9, 3), (10, 1), (11, 1);

INSERT INTO vendas (idVenda, idBico, dtVenda, hrVenda, encerranteInicial, encerranteFinal) VALUES
  (101, 1, '2018-09-14', '17:10:41',  990.000, 1000.000),
  (102, 1, '2018-09-14', '17:20:00', 1001.000, 1010.000),
  (801, 8, '2018-09-14', '10:00:00',  100.000,  200.000),
  (802, 8, '2018-09-14', '11:00:00',  200.000,  300.000),
  (901, 9, '2018-09-14', '12:00:00',   50.000,   60.000),
  (902, 9, '2018-09-14', '13:00:00',   61.500,   70.000),
  (903, 9, '2018-09-14', '14:00:00',   80.000,   90.000),
  (1001, 10, '2018-09-14', '15:00:00', 100.000,  110.000),
  (1002, 10, '2018-09-14', '16:00:00', 112.500,  120.000),
  (1101, 11, '2018-09-14', '17:00:00', 200.000,  210.000),
  (1102, 11, '2018-09-14', '18:00:00', 211.000,  220.000);
