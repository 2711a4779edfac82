#include "outside/datos/field_use.h"

#include "outside/datos/table.h"

namespace datos {

Field* find_field(std::string_view label) {
    auto colon = label.find(':');
    if (colon == std::string_view::npos) return nullptr;
    const TableDef* table = find_table(label.substr(0, colon));
    if (!table) return nullptr;
    return table->buffer().find(label.substr(colon + 1));
}

std::unique_ptr<rt::Use> field_use(std::string_view label) {
    Field* f = find_field(label);
    if (!f) return nullptr;
    return std::make_unique<FieldUse>(*f);
}

namespace {
// Windows resolve the names of their controls' fields through the data library.
const bool installed = (rt::install_use_resolver(&field_use), true);
}  // namespace

}  // namespace datos
