#pragma once
// A write that fails at the Nth statement, as a refusing trigger would make it fail: the tests of
// one-transaction writes inject a failure at each write in turn.
#include <algorithm>
#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "outside/db/connection.h"

class FailingWrite {
public:
    // The Nth statement, on any thread, that begins with one of `heads` fails while the object lives.
    explicit FailingWrite(int nth, std::vector<std::string> heads = {"UPDATE", "DELETE"})
        : id_(db::add_statement_listener([this, nth, heads](const db::LoggedStatement& s) {
              if (std::none_of(heads.begin(), heads.end(), [&](const std::string& h) { return s.sql.rfind(h, 0) == 0; }))
                  return;
              if (++writes_ == nth) throw db::Error("refused by the test at write " + std::to_string(nth));
          })) {}
    ~FailingWrite() { db::remove_statement_listener(id_); }
    FailingWrite(const FailingWrite&) = delete;
    FailingWrite& operator=(const FailingWrite&) = delete;
    // The statements of those kinds seen so far.
    int writes() const { return writes_; }

private:
    std::atomic<int> writes_ = 0;
    int id_;
};

// Every row of the tables as text, by table, sorted: equal dumps mean equal tables.
inline std::map<std::string, std::vector<std::string>> dump_tables(db::Connection& c,
                                                                   const std::vector<std::string>& tables) {
    std::map<std::string, std::vector<std::string>> out;
    for (const std::string& t : tables) {
        auto cursor = c.query("SELECT * FROM " + t);
        std::vector<std::string>& rows = out[t];
        while (cursor->next()) {
            std::string row;
            for (int i = 0; i < cursor->column_count(); ++i) row += cursor->column(i).text() + "|";
            rows.push_back(row);
        }
        std::sort(rows.begin(), rows.end());
    }
    return out;
}
