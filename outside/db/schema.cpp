/*
 * Keeps the scales of amount columns in one process-wide map, which lookups share and a
 * registration locks alone. A lookup tries the map first, then the declared source, whose answer
 * is not stored. A registration that changes the map also raises the version.
 */
#include "outside/db/schema.h"

#include <atomic>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace db {
namespace {

struct Registry {
    std::shared_mutex mutex;
    std::unordered_map<std::string, int> scales;   // table NUL column, lower case
};

std::atomic<std::uint64_t> registry_version{1};
std::atomic<std::optional<int> (*)(std::string_view, std::string_view)> declared_source{nullptr};

// Built on first use, so a registration run by another file's static initializer still finds it
// constructed.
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
    auto [it, added] = r.scales.try_emplace(key(table, column), scale);
    // Repeating a known scale leaves the version alone; a new column, or a scale going from 2 to
    // 4, raises it.
    if (!added && it->second == scale) return;
    it->second = scale;
    registry_version.fetch_add(1);
}

std::uint64_t amount_registry_version() { return registry_version.load(); }

void set_declared_amounts(std::optional<int> (*source)(std::string_view, std::string_view)) {
    declared_source.store(source);
}

std::optional<int> amount_scale(std::string_view table, std::string_view column) {
    {
        auto& r = registry();
        std::shared_lock lock(r.mutex);
        auto it = r.scales.find(key(table, column));
        if (it != r.scales.end()) return it->second;
    }
    // The lock is released by now, so the source may itself register or look up columns without
    // deadlock.
    if (auto source = declared_source.load()) return source(table, column);
    return std::nullopt;
}

}  // namespace db
