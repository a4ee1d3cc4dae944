#pragma once

#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace erpdb {

// A failure of SQLite, with its own message text.
class DatabaseError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A prepared SQLite statement, finalized when it goes out of scope.
class Statement
{
public:
    Statement(sqlite3* db, const std::string& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, long long value);
    Statement& bind(int index, double value);
    Statement& bind(int index, const std::string& text);
    Statement& bindBlob(int index, const void* data, int size);
    Statement& bindNull(int index);

    // Steps once: true while a row is available.
    bool step();
    // Steps to the end and resets the statement and its bindings for the next run.
    void run();
    void reset();

    long long integer(int column) const;
    std::string text(int column) const;
    bool isNull(int column) const;

private:
    void check(int rc) const;

    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

// Runs one or more statements without results.
void execute(sqlite3* db, const std::string& sql);

} // namespace erpdb
