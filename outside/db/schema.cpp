#include "outside/db/schema.h"

#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace db {
namespace {

struct Registry {
    std::shared_mutex mutex;
    std::unordered_map<std::string, int> scales;   // table NUL column, lower case
};

Registry& registry() {
    static Registry r;
    return r;
}

// SQL names are ASCII; folding only ASCII keeps a lookup free of locale rules.
std::string key(std::string_view table, std::string_view column) {
    std::string k;
    k.reserve(table.size() + column.size() + 1);
    for (char c : table) k += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    k += '\0';   // no name holds it, so "a.b"+"c" and "a"+"b.c" stay apart
    for (char c : column) k += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    return k;
}

}  // namespace

void register_amount_column(std::string_view table, std::string_view column, int scale) {
    auto& r = registry();
    std::unique_lock lock(r.mutex);
    r.scales[key(table, column)] = scale;
}

std::optional<int> amount_scale(std::string_view table, std::string_view column) {
    auto& r = registry();
    std::shared_lock lock(r.mutex);
    auto it = r.scales.find(key(table, column));
    if (it == r.scales.end()) return std::nullopt;
    return it->second;
}

}  // namespace db
