#pragma once

#include <compare>
#include <cstdint>

// A decimal amount with exactly four places, held as the amount times 10 000.
// Every conversion and product rounds as the station's books expect: through
// the x87 extended format, to nearest with ties to even. Results outside the
// range raise EInvalidOp ("Invalid floating point operation").
class Currency {
public:
    static constexpr std::int64_t kScale = 10000;

    constexpr Currency() = default;
    static constexpr Currency FromRaw(std::int64_t raw) { return Currency(raw); }

    // The double times 10 000 in extended precision, rounded to nearest, ties to even.
    static Currency FromDouble(double value);
    // raw / 10 000 in extended precision, stored as a double.
    double ToDouble() const;

    constexpr std::int64_t Raw() const { return raw_; }

    // Exact sum and difference; EInvalidOp when they leave the range.
    Currency operator+(Currency other) const;
    Currency operator-(Currency other) const;

    // (a x b) / 10 000 in extended precision, rounded to nearest, ties to even.
    static Currency Product(Currency a, Currency b);
    // (a x b) / 100 000 000 in extended precision, stored as a double.
    static double ProductAsDouble(Currency a, Currency b);

    friend constexpr auto operator<=>(Currency, Currency) = default;

private:
    constexpr explicit Currency(std::int64_t raw) : raw_(raw) {}
    std::int64_t raw_ = 0;
};
