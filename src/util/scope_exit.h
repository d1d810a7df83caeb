#pragma once

#include <utility>

// Runs a callable when the scope ends, on every way out (an exception
// included), unless released first. The callable must not throw.
template <class F>
class ScopeExit {
public:
    explicit ScopeExit(F onExit) : onExit_(std::move(onExit)) {}
    ~ScopeExit() {
        if (armed_) onExit_();
    }
    ScopeExit(const ScopeExit &) = delete;
    ScopeExit &operator=(const ScopeExit &) = delete;

    void Release() { armed_ = false; }

private:
    F onExit_;
    bool armed_ = true;
};
