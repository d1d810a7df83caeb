#pragma once

// An amount written as text, for the grid or for a statement, carries at
// most this many significant digits: what a double holds exactly.
inline constexpr int kAmountSignificantDigits = 15;
