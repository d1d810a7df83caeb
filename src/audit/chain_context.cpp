#include "audit/chain_context.h"

#include <algorithm>

#include "audit/analysis.h"
#include "db/connection.h"
#include "db/query.h"

namespace {

QString Digits(std::int64_t value) {
    return QString::number(value);
}

// NULL sorts first, as in the server's ascending order.
bool FinalBefore(const std::optional<Currency> &a, const std::optional<Currency> &b) {
    if (!a || !b) return !a && b;
    return *a < *b;
}

std::optional<Currency> CurrencyOf(const TZField &field) {
    return field.IsNull() ? std::nullopt : std::optional<Currency>(field.AsCurrency());
}

std::optional<TDateTime> DateTimeOf(const TZField &field) {
    return field.IsNull() ? std::nullopt : std::optional<TDateTime>(field.AsDateTime());
}

ChainSale SaleOf(const TZField &idBico, const TZField &idVenda, const TZField &dtHrVenda,
                 const TZField &encerranteInicial, const TZField &encerranteFinal, bool ofPeriod) {
    ChainSale sale;
    sale.idBico = idBico.AsInteger();
    sale.idVenda = idVenda.AsVariant().ToInt64();
    sale.dtHrVenda = DateTimeOf(dtHrVenda);
    sale.encerranteInicial = CurrencyOf(encerranteInicial);
    sale.encerranteFinal = CurrencyOf(encerranteFinal);
    sale.ofPeriod = ofPeriod;
    return sale;
}

// Sale x stands before or after sale s in chain order; both readings come
// from the rows themselves, compared in the column's own type. The first
// alternative alone is what an index on (idBico, encerranteFinal, idVenda)
// reads as a range; the others place NULL finals first and break ties by id.
QString XBefore(const QString &s) {
    return QStringLiteral(
               "(x.encerranteFinal < %1.encerranteFinal"
               " OR (x.encerranteFinal IS NULL AND %1.encerranteFinal IS NOT NULL)"
               " OR (x.encerranteFinal <=> %1.encerranteFinal AND x.idVenda < %1.idVenda))")
        .arg(s);
}
QString XAfter(const QString &s) {
    return QStringLiteral(
               "(x.encerranteFinal > %1.encerranteFinal"
               " OR (%1.encerranteFinal IS NULL AND x.encerranteFinal IS NOT NULL)"
               " OR (x.encerranteFinal <=> %1.encerranteFinal AND x.idVenda > %1.idVenda))")
        .arg(s);
}

}  // namespace

bool ChainBefore(const ChainSale &a, const ChainSale &b) {
    if (a.idBico != b.idBico) return a.idBico < b.idBico;
    if (FinalBefore(a.encerranteFinal, b.encerranteFinal)) return true;
    if (FinalBefore(b.encerranteFinal, a.encerranteFinal)) return false;
    return a.idVenda < b.idVenda;
}

std::vector<NozzleStretch> PeriodStretches(TZQuery &zqAbs) {
    std::vector<NozzleStretch> stretches;
    zqAbs.First();
    if (zqAbs.Eof()) return stretches;
    const TZField &idBico = zqAbs.FieldByName(QStringLiteral("idBico"));
    const TZField &idVenda = zqAbs.FieldByName(QStringLiteral("idVenda"));
    std::int64_t lastIdVenda = 0;
    for (; !zqAbs.Eof(); zqAbs.Next()) {
        const std::int32_t bico = idBico.AsInteger();
        // The rows come in chain order: a nozzle's first row opens its
        // stretch, the row before the next nozzle's closes it.
        if (stretches.empty() || stretches.back().idBico != bico) {
            if (!stretches.empty()) stretches.back().lastIdVenda = lastIdVenda;
            lastIdVenda = idVenda.AsVariant().ToInt64();
            stretches.push_back({bico, lastIdVenda, lastIdVenda});
        } else {
            lastIdVenda = idVenda.AsVariant().ToInt64();
        }
    }
    stretches.back().lastIdVenda = lastIdVenda;
    zqAbs.First();
    return stretches;
}

QStringList OtherDatesQueryLines(TDateTime periodStart, TDateTime periodEnd,
                                 const std::vector<NozzleStretch> &stretches) {
    // The period's own sales are rows of the analysis query already, so only
    // sales of other dates are read; the sale before a stretch is of another
    // date anyway, and saying so lets the server use the date index where the
    // period holds nearly every sale.
    const QString otherDate = QStringLiteral("  AND (x.dtVenda IS NULL OR x.dtVenda NOT BETWEEN ") +
                              dataMySQL(periodStart, 0) + QStringLiteral(" AND ") + dataMySQL(periodEnd, 0) +
                              u')';
    const QString columns = QStringLiteral(
        "(SELECT x.idBico, x.idVenda, ADDTIME(x.dtVenda, x.hrVenda) AS DtHrVenda, x.encerranteInicial, "
        "x.encerranteFinal");
    QStringList lines;
    const auto unionAll = [&lines] {
        if (!lines.isEmpty()) lines << QStringLiteral("UNION ALL");
    };
    // The sale just before each stretch: with an index on the nozzle, a few
    // entries read backwards from the stretch's first sale.
    for (const NozzleStretch &stretch : stretches) {
        unionAll();
        lines << columns << QStringLiteral(" FROM vendas f, vendas x")
              << QStringLiteral(" WHERE f.idVenda = ") + Digits(stretch.firstIdVenda)
              << QStringLiteral("  AND x.idBico = ") + Digits(stretch.idBico) << otherDate
              << QStringLiteral("  AND ") + XBefore(QStringLiteral("f"))
              << QStringLiteral(" ORDER BY x.encerranteFinal DESC, x.idVenda DESC")
              << QStringLiteral(" LIMIT 1)");
    }
    // The sales inside the stretches, several nozzles to a SELECT: the chain
    // index reads each stretch as one range, and without it the table is read
    // once for them all. Each nozzle joins two tables, and a join takes at
    // most 61.
    constexpr std::size_t kNozzlesPerSelect = 25;
    std::vector<NozzleStretch> longer;
    for (const NozzleStretch &stretch : stretches)
        if (stretch.firstIdVenda != stretch.lastIdVenda) longer.push_back(stretch);
    for (std::size_t begin = 0; begin < longer.size(); begin += kNozzlesPerSelect) {
        const std::size_t end = std::min(longer.size(), begin + kNozzlesPerSelect);
        QString from = QStringLiteral(" FROM vendas x");
        QStringList ids;
        QStringList stretchConditions;
        for (std::size_t i = begin; i < end; ++i) {
            const QString f = QStringLiteral("f") + Digits(longer[i].idBico);
            const QString l = QStringLiteral("l") + Digits(longer[i].idBico);
            from += QStringLiteral(", vendas ") + f + QStringLiteral(", vendas ") + l;
            ids << QStringLiteral("  AND ") + f + QStringLiteral(".idVenda = ") +
                       Digits(longer[i].firstIdVenda)
                << QStringLiteral("  AND ") + l + QStringLiteral(".idVenda = ") +
                       Digits(longer[i].lastIdVenda);
            stretchConditions << (i == begin ? QStringLiteral("  AND (   ") : QStringLiteral("       OR ")) +
                                     QStringLiteral("(x.idBico = ") + Digits(longer[i].idBico) +
                                     QStringLiteral(" AND ") + XAfter(f) + QStringLiteral(" AND ") +
                                     XBefore(l) + u')';
        }
        stretchConditions.last() += QStringLiteral("))");
        unionAll();
        lines << columns << from << QStringLiteral(" WHERE TRUE") << ids << otherDate << stretchConditions;
    }
    return lines;
}

std::vector<ChainSale> ReadOtherDateSales(TZConnection &connection, TDateTime periodStart,
                                          TDateTime periodEnd, const std::vector<NozzleStretch> &stretches) {
    std::vector<ChainSale> sales;
    if (stretches.empty()) return sales;
    TZQuery query(&connection);
    query.SQL().SetLines(OtherDatesQueryLines(periodStart, periodEnd, stretches));
    query.Open();
    if (query.Eof()) return sales;
    const TZField &idBico = query.FieldByName(QStringLiteral("idBico"));
    const TZField &idVenda = query.FieldByName(QStringLiteral("idVenda"));
    const TZField &dtHrVenda = query.FieldByName(QStringLiteral("DtHrVenda"));
    const TZField &encerranteInicial = query.FieldByName(QStringLiteral("encerranteInicial"));
    const TZField &encerranteFinal = query.FieldByName(QStringLiteral("encerranteFinal"));
    for (; !query.Eof(); query.Next())
        sales.push_back(SaleOf(idBico, idVenda, dtHrVenda, encerranteInicial, encerranteFinal, false));
    std::sort(sales.begin(), sales.end(), ChainBefore);
    return sales;
}

ChainSales::ChainSales(TZQuery &periodRows, std::vector<ChainSale> otherDates)
    : periodRows_(periodRows), otherDates_(std::move(otherDates)) {}

void ChainSales::First() {
    periodRows_.First();
    nextOther_ = 0;
    periodEof_ = periodRows_.Eof();
    if (!periodEof_ && !idBico_) {
        dtHrVenda_ = &periodRows_.FieldByName(QStringLiteral("DtHrVenda"));
        idBico_ = &periodRows_.FieldByName(QStringLiteral("idBico"));
        idVenda_ = &periodRows_.FieldByName(QStringLiteral("idVenda"));
        encerranteInicial_ = &periodRows_.FieldByName(QStringLiteral("encerranteInicial"));
        encerranteFinal_ = &periodRows_.FieldByName(QStringLiteral("encerranteFinal"));
        valVenda_ = &periodRows_.FieldByName(QStringLiteral("ValVenda"));
    }
    ReadPeriodRow();
    Choose();
}

void ChainSales::Next() {
    if (!current_) return;
    if (current_ == &periodSale_) {
        periodRows_.Next();
        periodEof_ = periodRows_.Eof();
        ReadPeriodRow();
    } else {
        ++nextOther_;
    }
    Choose();
}

void ChainSales::ReadPeriodRow() {
    if (periodEof_) return;
    periodSale_ = SaleOf(*idBico_, *idVenda_, *dtHrVenda_, *encerranteInicial_, *encerranteFinal_, true);
}

void ChainSales::Choose() {
    const bool otherLeft = nextOther_ < otherDates_.size();
    if (otherLeft && (periodEof_ || ChainBefore(otherDates_[nextOther_], periodSale_)))
        current_ = &otherDates_[nextOther_];
    else
        current_ = periodEof_ ? nullptr : &periodSale_;
}
