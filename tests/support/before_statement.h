#pragma once

#include <atomic>
#include <functional>
#include <string>

// Through the client library with faults (QE_CLIENT_FAULT_LIBRARY, which the
// program under test must load): runs `change` just before the statement
// whose text starts with `prefix` reaches the server, after `skip` such
// statements have gone, on whichever session and thread sends it; once. A
// change made this way falls between two statements by their order alone,
// never by time. Disarmed when it goes out of scope.
class BeforeStatement {
public:
    BeforeStatement(std::string prefix, int skip, std::function<void()> change);
    ~BeforeStatement();
    BeforeStatement(const BeforeStatement &) = delete;
    BeforeStatement &operator=(const BeforeStatement &) = delete;

    bool Fired() const { return fired_; }

private:
    static void Call(void *self);

    void *library_ = nullptr;
    std::string prefix_;
    std::function<void()> change_;
    std::atomic<bool> fired_ = false;
};
