#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <typeinfo>

// The error of type E that calling f raises, for checks on its message or
// number. Fails the test (and throws, ending it) when f returns normally or
// raises something else.
template <class E, class F>
E Thrown(F &&f) {
    try {
        f();
    } catch (const E &error) {
        return error;
    } catch (const std::exception &other) {
        ADD_FAILURE() << "expected " << typeid(E).name() << ", got " << typeid(other).name() << ": "
                      << other.what();
        throw;
    }
    ADD_FAILURE() << "expected " << typeid(E).name() << ", nothing was raised";
    throw std::logic_error("nothing was raised");
}
