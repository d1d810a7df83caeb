#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "calc/currency.h"
#include "calc/exception.h"
#include "db/date_time.h"

// Nothing was written, for a reason the operator can act on; the message says
// so in Portuguese. The list has been brought up to date.
class LostFuelingRefused : public Exception {
public:
    using Exception::Exception;
};

// The gap was closed by someone else between the analysis and the write.
class GapClosedError : public LostFuelingRefused {
public:
    using LostFuelingRefused::LostFuelingRefused;
};

// Why a gap was not written, as the operator reads it.
struct LostFuelingRefusal {
    QString message;
    bool gapClosed = false;  // the gap is no longer open (GapClosedError)
};

// Which of a gap's two sales a refusal speaks of.
enum class GapSale { Earlier, Later };

// The operator's texts for a gap that is no longer what the list showed,
// each naming the sale and what is true of it now; every one ends "Nada foi
// gravado.". Readings and date-times follow the system's locale.
QString GapClosedBySaleMessage(std::int64_t idVenda);
QString GapSaleGoneMessage(GapSale which, std::int64_t idVenda);
QString GapSaleMovedMessage(GapSale which, std::int64_t idVenda, std::optional<std::int32_t> nozzle,
                            std::int32_t listedNozzle);
QString GapSaleWithoutReadingMessage(GapSale which, std::int64_t idVenda, bool finalReading);
QString EarlierSaleEndMovedMessage(std::int64_t idVenda, Currency end, Currency listedStart);
QString LaterSaleStartMovedMessage(std::int64_t idVenda, Currency start, Currency listedEnd);
QString GapSalesOutOfOrderMessage(std::int64_t idVendaAnterior, Currency earlierEnd,
                                  std::int64_t idVendaPosterior, Currency laterEnd);
// The analysis's judgement now calls the gap a discontinuity, for `reason`.
QString DiscontinuityNowMessage(std::int64_t idVendaAnterior, std::int64_t idVendaPosterior,
                                const QString &reason);
// What the operator confirmed is no longer the later sale's.
QString LaterSaleTimeMovedMessage(std::int64_t idVenda, TDateTime now, TDateTime confirmed);
QString LostFuelingWouldNotCloseMessage(std::int64_t idVenda, Currency laterEnd, Currency confirmedEnd);

// The lookup found no row: the later sale is gone, or it has no item 1.
QString LaterSaleWithoutItemMessage(std::int64_t idVendaPosterior);
// The later sale's item has no unit price: the amount cannot be known.
QString ItemWithoutPriceMessage(std::int64_t idVendaPosterior);
// The later sale's item has no product: what it sold cannot be known.
QString ItemWithoutProductMessage(std::int64_t idVendaPosterior);
// Another window holds the later sale's lock for longer than the write waits.
QString GapBeingWrittenMessage();
// Another connection holds getId's counter row for longer than the write
// waits: no id could be taken for the lost fueling before that sale.
QString CounterLockedMessage(std::int64_t idVendaPosterior);
