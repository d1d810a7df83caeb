/*
 * Checks the outer face of the rounding: TCalculo::Arredondamento hands its result back as a
 * Double variant, and a failure inside it surfaces as a plain Exception with the method's name put
 * before the message.
 */
#include "calc/calculo.h"

#include <gtest/gtest.h>

#include <limits>
#include <typeinfo>

#include "calc/exception.h"

namespace {

TEST(Arredondamento, ReturnsTheRoundedValueAsADoubleVariant) {
    const Variant result = TCalculo::Arredondamento(2.345, -2);
    EXPECT_EQ(result.VarType(), Variant::Type::Double);
    EXPECT_EQ(result.ToDouble(), 2.34);
    // The double nearest to 987654.335 lies below the tie, so the result is .33 although the 3 is
    // odd.
    EXPECT_EQ(TCalculo::Arredondamento(987654.335, -2).ToDouble(), 987654.33);
}

TEST(Arredondamento, RewrapsAFailureAsAPlainException) {
    for (double value :
         {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(), 1e20}) {
        SCOPED_TRACE(value);
        try {
            TCalculo::Arredondamento(value, -2);
            ADD_FAILURE() << "no error";
        } catch (const Exception &error) {
            // The catch is by reference, so typeid sees the class actually thrown; a derived class
            // would fail here.
            EXPECT_EQ(typeid(error), typeid(Exception));  // the inner class is not kept
            EXPECT_EQ(error.Message(), "TCalculo.Arredondamento: \rInvalid floating point operation");
            EXPECT_EQ(error.InnerException(), nullptr);
        }
    }
    // Too many places for the integer steps fails the same way.
    EXPECT_THROW(TCalculo::Arredondamento(2.345, -37), Exception);
}

}  // namespace
