/*
 * Sends each rounding to cents through one routine, so doubles and amounts follow the same rule.
 */
#include "calc/cents.h"

#include "calc/calculo.h"

double RoundedToCents(double value) {
    return TCalculo::Arredondamento(value, -2).ToDouble();
}

Currency RoundedToCentsAmount(double value) {
    return TCalculo::Arredondamento(value, -2).ToCurrency();
}

Currency RoundedToCents(Currency value) {
    return RoundedToCentsAmount(value.ToDouble());
}
