#pragma once

// A decimal position as a power of ten: -2 is the hundredths.
using TRoundToRange = int;

// AValue rounded half away from zero to a multiple of 10^ADigit, all in
// extended precision.
long double SimpleRoundToEX(long double AValue, TRoundToRange ADigit);

// AValue rounded to |Digits| decimal places by the ABNT NBR 5891 rule with
// the tolerance Delta (see round_abnt.cpp for the exact steps).
double RoundABNT(double AValue, TRoundToRange Digits, double Delta);
