#pragma once

#include "round_abnt.h"
#include "variant.h"

// Arithmetic helpers of the audit; class-level only, never instantiated.
class TCalculo {
public:
    TCalculo() = delete;

    // Value rounded by RoundABNT with a Delta of 0.00001, as a variant holding
    // a Double. Any Exception from the rounding comes back as a plain Exception
    // whose message is "TCalculo.Arredondamento: ", CR, then the inner message.
    static Variant Arredondamento(double Value, TRoundToRange Digit);
};
