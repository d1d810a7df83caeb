#!/usr/bin/env python3
"""Writes the demo station's data as SQL: products, tanks, nozzles and the
sales (each with its item 1) of the current month and the two before it,
with a handful of totalizer gaps for the tool to find.

Usage: make_demo_data.py [YYYY-MM-DD]   (default: today)

The output is deterministic for a given day, so two runs on one day agree.
"""
import datetime as dt
import random
import sys
from decimal import Decimal, ROUND_HALF_EVEN

THOUSANDTH = Decimal("0.001")
CENT = Decimal("0.01")

# (idProduto, name, unit price, unit cost, tax rate)
PRODUCTS = [
    (1, "Gasolina Comum", Decimal("6.290"), Decimal("5.4120"), Decimal("0.0000")),
    (2, "Gasolina Aditivada", Decimal("6.490"), Decimal("5.5870"), Decimal("0.0000")),
    (3, "Etanol Hidratado", Decimal("4.390"), Decimal("3.7215"), Decimal("0.0000")),
    (4, "Óleo Diesel S-10", Decimal("6.090"), Decimal("5.2040"), Decimal("0.0000")),
]
# (idTanque, idProduto)
TANKS = [(1, 1), (2, 1), (3, 2), (4, 3), (5, 4)]
# (idBico, idTanque): twelve nozzles on five tanks
NOZZLES = [(1, 1), (2, 1), (3, 2), (4, 2), (5, 3), (6, 3), (7, 4), (8, 4), (9, 4), (10, 5), (11, 5), (12, 5)]


def first_of_month(day, months_back):
    year, month = day.year, day.month - months_back
    while month < 1:
        month += 12
        year -= 1
    return dt.date(year, month, 1)


def gap_plan(today):
    """The gaps: nozzle -> list of (day, sale index within the day, extra
    quantity before that sale, final-totalizer thousandths forced on the
    sale before it or None). Days are spread over the month so far."""
    month_start = first_of_month(today, 0)
    span = (today - month_start).days

    def this_month(fraction):
        return month_start + dt.timedelta(days=int(span * fraction))

    return [
        # nozzle, day, sale, gap, thousandths of the previous sale's final reading
        (2, this_month(0.15), 5, Decimal("12.340"), 0),       # 1000.00 -> 1012.34 style
        (5, this_month(0.40), 9, Decimal("3.275"), None),
        # a board swap: the new board reads 250 000 L on, more than a nozzle
        # delivers in a day, so a discontinuity and never a lost fueling; the
        # old board's last reading is a whole litre, so that no day's data puts
        # a half cent on both sides of the swap (each rounds on its own)
        (6, this_month(0.30), 10, Decimal("250000.000"), 0),
        (8, this_month(0.55), 3, Decimal("0.052"), 4),         # x.004 -> x.056: rounds to a gap of 0.06
        (9, this_month(0.60), 7, Decimal("0.050"), 0),         # x.000 -> x.050: rounds to no gap
        (11, this_month(0.70), 0, Decimal("45.800"), None),    # across midnight, the later sale at 00:00:00
        (1, this_month(0.85), 12, Decimal("0.860"), None),
        (3, first_of_month(today, 1) + dt.timedelta(days=11), 4, Decimal("1.500"), None),
        (12, first_of_month(today, 2) + dt.timedelta(days=20), 8, Decimal("7.770"), None),
    ]


def main():
    today = dt.date.fromisoformat(sys.argv[1]) if len(sys.argv) > 1 else dt.date.today()
    rng = random.Random(today.toordinal())
    start = first_of_month(today, 2)

    gaps = {}
    for nozzle, day, index, amount, forced in gap_plan(today):
        gaps[(nozzle, day, index)] = (amount, forced)

    product_of_tank = dict(TANKS)
    product = {p[0]: p for p in PRODUCTS}

    # Every nozzle's sales in time order, with their volumes.
    sales = []  # (datetime, nozzle, volume, gap before, forced thousandths of the previous final)
    day = start
    while day <= today:
        for nozzle, _tank in NOZZLES:
            count = rng.randint(14, 30)
            times = sorted(rng.randint(6 * 3600, 22 * 3600 + 1800) for _ in range(count))
            for index, seconds in enumerate(times):
                moment = dt.datetime.combine(day, dt.time()) + dt.timedelta(seconds=seconds)
                gap, forced = gaps.get((nozzle, day, index), (Decimal(0), None))
                if nozzle == 11 and (nozzle, day, index) in gaps:
                    moment = dt.datetime.combine(day, dt.time())  # exactly midnight
                volume = (Decimal(rng.randint(5000, 60000)) / 1000).quantize(THOUSANDTH)
                sales.append([moment, nozzle, volume, gap, forced])
        day += dt.timedelta(days=1)
    # The sale just before the midnight one ends late on the evening before.
    for sale in sales:
        if sale[1] == 11 and sale[3] > 0:
            previous_day = sale[0].date() - dt.timedelta(days=1)
            late = [s for s in sales if s[1] == 11 and s[0].date() == previous_day]
            if late:
                late[-1][0] = dt.datetime.combine(previous_day, dt.time(23, 41, 17))
    sales.sort(key=lambda s: (s[0], s[1]))

    # Totalizers: six digits and three decimals, one chain per nozzle.
    reading = {n: Decimal(rng.randint(120000, 880000)) + Decimal(rng.randint(0, 999)) / 1000 for n, _ in NOZZLES}
    last_sale_of = {}
    rows = []
    for sale_id, (moment, nozzle, volume, gap, forced) in enumerate(sales, start=1):
        if forced is not None and nozzle in last_sale_of:
            # Adjust the previous sale's volume so its final reading ends in the given thousandths.
            prev = rows[last_sale_of[nozzle]]
            final = prev["final"]
            target = final.to_integral_value(rounding="ROUND_FLOOR") + Decimal(forced) / 1000
            if target < prev["initial"] + 1:
                target += 1
            prev["volume"] += target - final
            prev["final"] = target
            reading[nozzle] = target
        initial = reading[nozzle] + gap
        final = initial + volume
        reading[nozzle] = final
        tank = dict(NOZZLES)[nozzle]
        rows.append({"id": sale_id, "moment": moment, "nozzle": nozzle, "initial": initial,
                     "final": final, "volume": volume, "product": product[product_of_tank[tank]]})
        last_sale_of[nozzle] = len(rows) - 1

    out = sys.stdout
    out.write("SET NAMES utf8mb4;\n")
    out.write("INSERT INTO produtos (idProduto, descricao, valVenda) VALUES\n")
    out.write(",\n".join(f"({p[0]}, '{p[1]}', {p[2]})" for p in PRODUCTS) + ";\n")
    out.write("INSERT INTO tanques (idTanque, idProduto) VALUES ")
    out.write(", ".join(f"({t}, {p})" for t, p in TANKS) + ";\n")
    out.write("INSERT INTO bicos (idBico, idTanque) VALUES ")
    out.write(", ".join(f"({b}, {t})" for b, t in NOZZLES) + ";\n")

    def batches(items, size=500):
        for i in range(0, len(items), size):
            yield items[i:i + size]

    for batch in batches(rows):
        values = []
        for r in batch:
            price, cost = r["product"][2], r["product"][3]
            total = (r["volume"] * price).quantize(CENT, rounding=ROUND_HALF_EVEN)
            cost_total = (r["volume"] * cost).quantize(Decimal("0.0001"), rounding=ROUND_HALF_EVEN)
            values.append(f"({r['id']}, 'VEN', 'F', {r['nozzle']}, {1 + r['id'] % 4}, "
                          f"'{r['moment']:%Y-%m-%d}', '{r['moment']:%H:%M:%S}', {total}, {total}, "
                          f"{r['initial']}, {r['final']}, {cost_total})")
        out.write("INSERT INTO vendas (idVenda, tipo, status, idBico, idVendedor, dtVenda, hrVenda, subtotal, "
                  "vTotal, encerranteInicial, encerranteFinal, custoVenda) VALUES\n")
        out.write(",\n".join(values) + ";\n")
    for batch in batches(rows):
        values = []
        for r in batch:
            pid, name, price, cost, tax = r["product"]
            total = (r["volume"] * price).quantize(CENT, rounding=ROUND_HALF_EVEN)
            values.append(f"({r['id']}, 1, 'C', '{r['moment']:%Y-%m-%d}', {100 + pid}, {pid}, '{name}', 'L', "
                          f"'060', {tax}, {r['volume']}, {cost}, {cost}, {price}, {total}, {total})")
        out.write("INSERT INTO itens_vendas (idVenda, idItem, tipo, dtInclusao, idEstoque, idProduto, nome, un, "
                  "cstICMS, pICMS, qtde, custoUn, vAquisicao, valUn, vSubTotal, vTotal) VALUES\n")
        out.write(",\n".join(values) + ";\n")
    out.write(f"UPDATE ids SET ultimo = {len(rows)} WHERE tabela = 'vendas';\n")


if __name__ == "__main__":
    main()
