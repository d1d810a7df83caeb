#include "calculo.h"

#include "exception.h"

Variant TCalculo::Arredondamento(double Value, TRoundToRange Digit) {
    try {
        return Variant::FromDouble(RoundABNT(Value, Digit, 0.00001));
    } catch (const Exception &error) {
        // The caught error's class is dropped on purpose: callers see one
        // general error with the routine's name in front.
        throw Exception("TCalculo.Arredondamento: \r" + error.Message());
    }
}
