#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class TestDatabase;

// Another client of the test database holding LOCK TABLES <table> WRITE from
// its own session (through the system client library), so that every
// statement of the program on that table waits on the server. It lets go at
// Release() or destruction, and by itself after `bound`: a test whose
// cancelling fails then fails instead of hanging.
class TableLock {
public:
    TableLock(const TestDatabase &database, const std::string &table,
              std::chrono::seconds bound = std::chrono::seconds(30));
    ~TableLock();
    TableLock(const TableLock &) = delete;
    TableLock &operator=(const TableLock &) = delete;

    void Release();

private:
    void *mysql_ = nullptr;
    std::mutex mutex_;
    std::condition_variable released_;
    bool releasing_ = false;
    std::thread watchdog_;
};
