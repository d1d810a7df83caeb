#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <stdexcept>
#include <type_traits>
#include <typeinfo>

// The error of type E that calling f raises, for checks on its message or
// number. Fails the test (and throws, ending it) when f returns normally or
// raises something else; with Excluded, also when the error is of that more
// specific type (a plain error expected, say, where a subclass would be wrong).
template <class E, class Excluded = void, class F>
E Thrown(F &&f) {
    try {
        f();
    } catch (const E &error) {
        if constexpr (!std::is_void_v<Excluded>) {
            if (dynamic_cast<const Excluded *>(&error))
                ADD_FAILURE() << "expected " << typeid(E).name() << " but not " << typeid(Excluded).name()
                              << ": " << error.what();
        }
        return error;
    } catch (const std::exception &other) {
        ADD_FAILURE() << "expected " << typeid(E).name() << ", got " << typeid(other).name() << ": "
                      << other.what();
        throw;
    }
    ADD_FAILURE() << "expected " << typeid(E).name() << ", nothing was raised";
    throw std::logic_error("nothing was raised");
}

// Whatever calling f raises, or null: for checks on the class of an error
// that may be one of several.
template <class F>
std::exception_ptr ErrorOf(F &&f) {
    try {
        f();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}
