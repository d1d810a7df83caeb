#pragma once

class TZConnection;

// Every statement of a read sees one committed state of the database: a
// read-only transaction at REPEATABLE READ whose snapshot is taken at once,
// on a connection in autocommit mode. The session's own level stays READ
// COMMITTED (SET TRANSACTION reaches the next transaction only). End() or
// leaving the scope ends it; the destructor never throws and sends nothing
// on a session that is gone (it would only open a new one).
class ReadSnapshot {
public:
    explicit ReadSnapshot(TZConnection &connection);  // takes it
    ~ReadSnapshot();
    ReadSnapshot(const ReadSnapshot &) = delete;
    ReadSnapshot &operator=(const ReadSnapshot &) = delete;

    void End();

private:
    TZConnection &connection_;
    bool open_ = false;
};
