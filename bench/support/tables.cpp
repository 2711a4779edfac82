/*
 * Builds repeatable SQLite files through the data layer and reads them back through a plain SQLite
 * handle. Row contents depend on the row number alone, so a file kept from an earlier run equals a
 * fresh one. On the reading side a handle is opened, a page prepared on it and then stepped, which
 * also releases the statement.
 */
#include "bench/support/tables.h"

#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>

#include "outside/datos/table.h"
#include "outside/db/connection.h"
#include "outside/db/functions.h"

namespace bench {

std::string description(long n) {
    static const char* syllables[] = {"ba", "be", "ca", "ce", "da", "la", "le", "li",
                                      "lo", "lu", "ma", "me", "ra", "sa", "ta", "te"};
    // The multiplier scatters neighbouring numbers, and each syllable takes four bits from a
    // different byte: n = 1 picks entries 6, 15 and 6, giving "Letele 1".
    unsigned long x = static_cast<unsigned long>(n) * 2654435761ul;
    std::string out;
    for (int i = 0; i < 3; ++i) out += syllables[(x >> (8 * i + 3)) % 16];
    out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out + " " + std::to_string(n);
}

std::string code(long n) {
    std::string digits = std::to_string(n);
    // The sizes are unsigned, so the test keeps a longer number from wrapping round; 42 becomes
    // 000000042, and ten digits stay whole.
    return std::string(digits.size() < 9 ? 9 - digits.size() : 0, '0') + digits;
}

std::string scratch_folder() {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "moltra-bench";
    fs::create_directories(dir);
    return dir.string();
}

std::string generated_database(const std::string& name, const std::function<void(db::Connection&)>& fill) {
    namespace fs = std::filesystem;
    const fs::path path = fs::path(scratch_folder()) / name;
    // An existing file is returned without calling `fill`, so a changed `fill` shows only under a
    // new name or once the old file is deleted.
    if (fs::exists(path)) return path.string();
    // The final name appears only after a complete fill; what an interrupted run left is removed
    // first.
    const fs::path partial = path.string() + ".part";
    fs::remove(partial);
    db::Settings s;
    s.sqlite_path = partial.string();
    s.on_create = [&fill](db::Connection& c) {
        datos::create_schema(c);
        fill(c);
    };
    {
        auto c = db::open(s);
        // Brings the write-ahead log into the main file, the only one renamed; the block closes
        // the connection before that.
        c->execute("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    fs::rename(partial, path);
    return path.string();
}

void fill_telephone_types(db::Connection& c, long rows) {
    c.begin();
    for (long n = 1; n <= rows; ++n)
        c.execute("INSERT INTO TAB_TEL_TIPOS (ID_TIPO_TEL, DESCRIPCION) VALUES (?, ?)", {code(n), description(n)});
    c.commit();
}

std::string telephone_types(long rows) {
    return generated_database("tab_tel_tipos_" + std::to_string(rows) + ".db",
                              [rows](db::Connection& c) { fill_telephone_types(c, rows); });
}

sqlite3* open_bare(const std::string& path, int flags) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        // SQLite can hand out a handle even when opening fails, so it is closed here too.
        sqlite3_close(db);
        throw std::runtime_error("bare: cannot open " + path);
    }
    db::detail::install_builtins(db);
    if ((flags & SQLITE_OPEN_READWRITE) && sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // Copied before the close, as the text belongs to the handle.
        const std::string message = sqlite3_errmsg(db);
        sqlite3_close(db);
        throw std::runtime_error("bare: " + message);
    }
    return db;
}

int step_page(sqlite3_stmt* st, std::vector<std::string>* last) {
    int rows = 0;
    volatile const unsigned char* sink = nullptr;   // every column is read, as a list would
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(st); ++i) sink = sqlite3_column_text(st, i);
        ++rows;
        // Overwritten on each row, so the final one remains; both columns must be non-NULL.
        if (last)
            *last = {reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                     reinterpret_cast<const char*>(sqlite3_column_text(st, 0))};
    }
    (void)sink;
    sqlite3_finalize(st);
    return rows;
}

sqlite3_stmt* prepare_page(sqlite3* db, const std::string& sql, const std::vector<std::string>& texts, int rows) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("bare: ") + sqlite3_errmsg(db));
    for (std::size_t i = 0; i < texts.size(); ++i)
        sqlite3_bind_text(st, static_cast<int>(i) + 1, texts[i].c_str(), -1, SQLITE_TRANSIENT);
    // Markers count from 1: after two texts the row limit is marker 3.
    sqlite3_bind_int(st, static_cast<int>(texts.size()) + 1, rows);
    return st;
}

}  // namespace bench
