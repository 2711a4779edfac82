#include "bench/support/tables.h"

#include <filesystem>

#include "outside/datos/table.h"
#include "outside/db/connection.h"

namespace bench {

std::string description(long n) {
    static const char* syllables[] = {"ba", "be", "ca", "ce", "da", "la", "le", "li",
                                      "lo", "lu", "ma", "me", "ra", "sa", "ta", "te"};
    unsigned long x = static_cast<unsigned long>(n) * 2654435761ul;
    std::string out;
    for (int i = 0; i < 3; ++i) out += syllables[(x >> (8 * i + 3)) % 16];
    out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out + " " + std::to_string(n);
}

std::string code(long n) {
    std::string digits = std::to_string(n);
    return std::string(digits.size() < 9 ? 9 - digits.size() : 0, '0') + digits;
}

std::string scratch_folder() {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "moltra-bench";
    fs::create_directories(dir);
    return dir.string();
}

std::string telephone_types(long rows) {
    namespace fs = std::filesystem;
    const fs::path path = fs::path(scratch_folder()) / ("tab_tel_tipos_" + std::to_string(rows) + ".db");
    if (fs::exists(path)) return path.string();
    const fs::path partial = path.string() + ".part";
    fs::remove(partial);
    db::Settings s;
    s.sqlite_path = partial.string();
    s.on_create = [rows](db::Connection& c) {
        datos::create_schema(c);
        c.begin();
        for (long n = 1; n <= rows; ++n)
            c.execute("INSERT INTO TAB_TEL_TIPOS (ID_TIPO_TEL, DESCRIPCION) VALUES (?, ?)", {code(n), description(n)});
        c.commit();
    };
    {
        auto c = db::open(s);
        c->execute("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    fs::rename(partial, path);
    return path.string();
}

}  // namespace bench
