#pragma once
// Listeners on the statements every thread sends, for the tests of the schema step.
#include <atomic>
#include <string>

#include "outside/db/connection.h"

// Every statement that holds the text fails while the object lives, as the database would refuse it.
class FailingStatements {
public:
    explicit FailingStatements(std::string text)
        : id_(db::add_statement_listener([text](const db::LoggedStatement& s) {
              if (s.sql.find(text) != std::string::npos) throw db::Error("injected failure of " + text);
          })) {}
    ~FailingStatements() { db::remove_statement_listener(id_); }
    FailingStatements(const FailingStatements&) = delete;
    FailingStatements& operator=(const FailingStatements&) = delete;

private:
    int id_;
};

// Statements sent on any thread while the object lives, those that hold `text` when given.
class CountedStatements {
public:
    explicit CountedStatements(std::string text = {})
        : id_(db::add_statement_listener([this, text](const db::LoggedStatement& s) {
              if (s.sql.find(text) != std::string::npos) ++count_;
          })) {}
    ~CountedStatements() { db::remove_statement_listener(id_); }
    CountedStatements(const CountedStatements&) = delete;
    CountedStatements& operator=(const CountedStatements&) = delete;
    int count() const { return count_; }

private:
    std::atomic<int> count_ = 0;
    int id_;
};
