#pragma once

#include <QString>
#include <cstdint>

#include "calc/exception.h"

struct GapClosed;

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

// The operator's text for a gap found closed.
QString GapClosedMessage(const GapClosed &closed);
QString GapNoLongerOpenMessage();
// The later sale's item has no unit price: the amount cannot be known.
QString ItemWithoutPriceMessage(std::int64_t idVendaPosterior);
// The later sale's item has no product: what it sold cannot be known.
QString ItemWithoutProductMessage(std::int64_t idVendaPosterior);
// Another window holds the later sale's lock for longer than the write waits.
QString GapBeingWrittenMessage();
// Another connection holds getId's counter row for longer than the write
// waits: no id could be taken for the lost fueling before that sale.
QString CounterLockedMessage(std::int64_t idVendaPosterior);
