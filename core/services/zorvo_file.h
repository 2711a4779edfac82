#pragma once
// Reads the rows of one table that match a condition with a single SELECT over the table's own
// fields, into the table's ordinary record buffer.
#include <string>
#include <string_view>

#include "outside/db/value.h"

namespace datos {
class FileManager;
class Record;
}

namespace core {

class ZorvoFile {
public:
    // Longest statement the reader builds; a longer one is refused, never cut.
    static constexpr std::size_t kMaxStatement = 64000;

    datos::FileManager* FileMgr = nullptr;
    unsigned char Opened = 0;

    void Open();
    // Builds "SELECT <columns> FROM <table>[ WHERE <condition>]" and sets it as the table's SQL
    // text. Values of outside origin go in `params`, one per ? marker of the condition. Answers the
    // error code, 0 when the statement was accepted.
    int Query(std::string_view condition, const db::Params& params = {});
    // 0 a row is in the buffer, 33 no more rows, other codes a read error (shown first).
    int Next();
    void Close();
    void Destruct() { FileMgr = nullptr; }

    // The column list the reader selects for a record: each column once, by its base field.
    static std::string column_list(const datos::Record& record);
};

}  // namespace core
