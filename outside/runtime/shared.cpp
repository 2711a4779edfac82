#include "outside/runtime/shared.h"

#include "outside/runtime/text.h"

namespace rt {
namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, NamedShared*> by_name;   // upper-cased names
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

void register_shared(std::string_view name, NamedShared* value) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.by_name[upper(name)] = value;
}

NamedShared* find_shared(std::string_view name) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.by_name.find(upper(name));
    return it == r.by_name.end() ? nullptr : it->second;
}

void for_each_shared(const std::function<void(const std::string&, NamedShared&)>& fn) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    for (auto& [name, value] : r.by_name) fn(name, *value);
}

}  // namespace rt
