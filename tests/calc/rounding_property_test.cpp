// Properties checked over large seeded samples, so that a failure can be
// replayed: the seed is fixed and every failing value is printed.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "calc/calculo.h"
#include "calc/cents.h"
#include "calc/currency.h"
#include "calc/round_abnt.h"

namespace {

constexpr double kDelta = 0.00001;
constexpr int kSamples = 1'000'000;

// A raw value spread over every order of magnitude below `limit`.
std::int64_t SpreadRaw(std::mt19937_64 &random, std::int64_t limit) {
    const int decades = static_cast<int>(std::log10(static_cast<double>(limit)));
    std::int64_t top = 1;
    for (int d = std::uniform_int_distribution<int>(1, decades)(random); d > 0; --d) top *= 10;
    const std::int64_t raw = std::uniform_int_distribution<std::int64_t>(0, top - 1)(random);
    return random() & 1 ? -raw : raw;
}

TEST(RoundingProperties, DoubleRoundTripKeepsEveryRawBelowTenToTheEleven) {
    std::mt19937_64 random(20240501);
    constexpr std::int64_t kLimit = 1'000'000'000'000'000;  // 10^11 x 10 000
    for (std::int64_t raw : {kLimit - 1, -(kLimit - 1), std::int64_t{1}, std::int64_t{0}}) {
        ASSERT_EQ(Currency::FromDouble(Currency::FromRaw(raw).ToDouble()).Raw(), raw);
    }
    for (int i = 0; i < kSamples; ++i) {
        const std::int64_t raw = SpreadRaw(random, kLimit);
        ASSERT_EQ(Currency::FromDouble(Currency::FromRaw(raw).ToDouble()).Raw(), raw);
    }
}

TEST(RoundingProperties, NegativeInputGivesMinusTheRoundedMagnitude) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> exponent(-12.0, 12.0);
    for (int i = 0; i < kSamples; ++i) {
        const double magnitude = std::pow(10.0, exponent(random));
        const double rounded = RoundABNT(magnitude, -2, kDelta);
        const double mirrored = RoundABNT(-magnitude, -2, kDelta);
        ASSERT_EQ(mirrored, -rounded) << magnitude;
        ASSERT_TRUE(std::signbit(mirrored)) << magnitude;  // -0 where the magnitude rounds to 0
    }
    EXPECT_FALSE(std::signbit(RoundABNT(-0.0, -2, kDelta)));
    EXPECT_TRUE(std::signbit(RoundABNT(-0.0049, -2, kDelta)));
    EXPECT_TRUE(std::signbit(RoundABNT(-4.9e-324, -2, kDelta)));
}

// The ABNT rule on the raw value with integers only: hundredths kept, the two
// dropped digits decide; exactly 50 goes to the even hundredth.
std::int64_t AbntHundredthsOf(std::int64_t raw) {
    const std::int64_t magnitude = raw < 0 ? -raw : raw;
    std::int64_t kept = magnitude / 100;
    const std::int64_t dropped = magnitude % 100;
    if (dropped > 50 || (dropped == 50 && kept % 2 == 1)) ++kept;
    return raw < 0 ? -kept * 100 : kept * 100;
}

TEST(RoundingProperties, BelowTwoToTheSixteenMatchesTheIntegerRule) {
    std::mt19937_64 random(65536);
    std::uniform_int_distribution<std::int64_t> anyRaw(-655'359'999, 655'359'999);
    std::uniform_int_distribution<int> anyDropped(0, 99);
    for (int i = 0; i < kSamples; ++i) {
        std::int64_t raw = anyRaw(random);
        // Every other sample lands near a tie, where the rule is decided.
        if (i % 2 == 1) raw = raw / 100 * 100 + (raw < 0 ? -1 : 1) * (49 + anyDropped(random) % 3);
        const std::int64_t expected = AbntHundredthsOf(raw);
        // The nearest double to the amount, and the amount as the analysis
        // hands it over (To Double), which may be the neighbouring double.
        for (double value : {static_cast<double>(raw) / 10000.0, Currency::FromRaw(raw).ToDouble()}) {
            const Variant rounded = TCalculo::Arredondamento(value, -2);
            ASSERT_EQ(rounded.ToCurrency().Raw(), expected) << "raw " << raw;
            // At these magnitudes the Extended sum stored as a double is the
            // double nearest to the hundredths.
            ASSERT_EQ(rounded.ToDouble(), static_cast<double>(expected / 100) / 100.0) << "raw " << raw;
        }
    }
}

}  // namespace

namespace {

// Ties above 2^16, where a double's distance to the decimal reaches the
// sixth place after the 5: only the tolerance of the rule keeps them going
// to the even hundredth (without it each goes up a cent). Readings as the
// analysis hands them over, and the cents they round to.
struct TieAbove {
    std::int64_t raw;
    std::int64_t expectedRaw;
};

TEST(RoundingProperties, TiesAboveTwoToTheSixteenGoToTheEvenHundredth) {
    const TieAbove ties[] = {
        {655'360'850, 655'360'800},      // 65536,085 -> 65536,08
        {655'369'450, 655'369'400},      // 65536,945 -> 65536,94
        {655'372'250, 655'372'200},      // 65537,225 -> 65537,22
        {1'000'004'450, 1'000'004'400},  // 100000,445 -> 100000,44
        {1'310'720'450, 1'310'720'400},  // 131072,045 -> 131072,04
        {1'310'727'650, 1'310'727'600},  // 131072,765 -> 131072,76
        {3'567'086'750, 3'567'086'700},  // 356708,675 -> 356708,67
        {655'360'950, 655'361'000},      // an odd hundredth still goes up: 65536,095 -> 65536,10
        {-655'360'850, -655'360'800},    // the magnitude decides
    };
    for (const TieAbove &tie : ties) {
        const double reading = Currency::FromRaw(tie.raw).ToDouble();
        EXPECT_EQ(TCalculo::Arredondamento(reading, -2).ToCurrency().Raw(), tie.expectedRaw)
            << "raw " << tie.raw;
        EXPECT_EQ(RoundedToCents(Currency::FromRaw(tie.raw)).Raw(), tie.expectedRaw) << "raw " << tie.raw;
    }
}

}  // namespace
