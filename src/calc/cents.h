#pragma once

#include "calc/currency.h"

// Rounding to two places: the ABNT rule through TCalculo::Arredondamento with
// a Digit of -2. Every reading, quantity and money value that the audit
// rounds goes through here.

// The double rounded to two places, as the double the rounding yields.
double RoundedToCents(double value);

// A double rounded to two places, as an amount (the variant of the rounding
// converted to Currency).
Currency RoundedToCentsAmount(double value);

// An amount rounded to two places: To Double, rounded, back to Currency.
Currency RoundedToCents(Currency value);
