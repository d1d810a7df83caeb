/*
 * Takes a write lock on one table through a session of its own, then hands that session to a
 * watchdog thread, which closes it on release or once the bound runs out. Release sets a flag
 * under the mutex, wakes the thread and joins it, so the session is closed when it returns.
 */
#include "table_lock.h"

#include <gtest/gtest.h>
#include <mysql.h>

#include <stdexcept>

#include "test_database.h"

TableLock::TableLock(const TestDatabase &database, const std::string &table, std::chrono::seconds bound) {
    const TestServer &server = TestServer::Get();
    MYSQL *mysql = mysql_init(nullptr);
    if (!mysql) throw std::runtime_error("mysql_init failed");
    mysql_ = mysql;
    const std::string lock = "LOCK TABLES " + table + " WRITE";
    if (!mysql_real_connect(mysql, server.host.c_str(), server.user.c_str(), server.password.c_str(),
                            database.Name().c_str(), static_cast<unsigned>(server.port), nullptr, 0) ||
        mysql_real_query(mysql, lock.data(), lock.size()) != 0) {
        const std::string error = mysql_error(mysql);
        mysql_close(mysql);
        throw std::runtime_error("cannot lock " + table + ": " + error);
    }
    watchdog_ = std::thread([this, bound] {
        std::unique_lock lock(mutex_);
        if (!released_.wait_for(lock, bound, [this] { return releasing_; }))
            ADD_FAILURE() << "the table lock was still needed after " << bound.count() << " s";
        // Closing the session ends its lock.
        mysql_close(static_cast<MYSQL *>(mysql_));
    });
}

TableLock::~TableLock() {
    Release();
}

void TableLock::Release() {
    // Once joined, the thread is no longer joinable, so the destructor can follow an explicit
    // Release.
    if (!watchdog_.joinable()) return;
    {
        // Without the mutex the flag could change between the watchdog's check and its sleep,
        // losing the wake-up until the bound.
        const std::lock_guard lock(mutex_);
        releasing_ = true;
    }
    released_.notify_one();
    watchdog_.join();
}
