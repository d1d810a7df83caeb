/*
 * Names a gap's kind; anything but Discontinuity reads as lost fueling.
 */
#include "audit/gap_kind.h"

QString GapKindText(GapKind kind) {
    return kind == GapKind::Discontinuity ? QStringLiteral("Descontinuidade")
                                          : QStringLiteral("Abastecimento perdido");
}
