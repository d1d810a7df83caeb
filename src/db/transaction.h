#pragma once

class TZConnection;

// One transaction on a connection, from construction to Commit(). Leaving
// the scope without a successful Commit() rolls it back; the destructor
// never throws, so the error that ended the scope is the one that travels on.
class Transaction {
public:
    explicit Transaction(TZConnection &connection);  // starts it
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void Commit();

private:
    TZConnection &connection_;
    bool done_ = false;
};
