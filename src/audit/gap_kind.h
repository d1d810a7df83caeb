#pragma once

#include <QString>

// What a gap in a nozzle's chain is. A lost fueling is fuel that left the
// nozzle without a sale and may be written as one; a discontinuity is a jump
// of the totalizer itself (board swap, roll-over, a wrong reading) that no
// nozzle could have delivered, and is never written as a sale.
enum class GapKind { LostFueling, Discontinuity };

// "Abastecimento perdido" or "Descontinuidade".
QString GapKindText(GapKind kind);
