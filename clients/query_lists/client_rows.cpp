/*
 * Supplies the column table, header text, age text and name order that the related-client lists
 * share. An entry's position in kFields is its number in the Field enum, so the two must change
 * together.
 */
#include "clients/query_lists/client_rows.h"

#include "core/services/trace.h"
#include "outside/datos/client_services.h"
#include "outside/runtime/date_time.h"
#include "outside/runtime/picture.h"
#include "outside/runtime/text.h"

namespace clients::rows {

using reference::QueueKind;

const rt::Lazy<std::vector<reference::QueueFieldDesc>> kFields([] { return std::vector<reference::QueueFieldDesc>{
    {"Q:ID_CLIENTE", QueueKind::Long},       {"Q:ID_CLIENTE_EXTERNO", QueueKind::Text, 14},
    {"Q:RAZON_SOCIAL", QueueKind::Text, 100}, {"Q:RELACION", QueueKind::Text, 50},
    {"Q:ACTIVO", QueueKind::Long},           {"Q:FECHAALTA", QueueKind::Date},
    {"Q:FECHABAJA", QueueKind::Date},        {"Q:CATEG", QueueKind::Text, 50},
    {"Q:EDAD", QueueKind::Text, 20},         {"Q:ID_PROVEEDOR", QueueKind::Text, 20},
    {"Q:CUOTA", QueueKind::Decimal},
}; });

std::string head_text(std::int32_t id, std::string_view previous_code, std::string_view name) {
    return std::to_string(id) + "    " + std::string(rt::clip(previous_code)) + "    " + std::string(rt::clip(name));
}

std::string age_of(std::string_view birth_column) {
    Dbg_Traza(std::string(birth_column));
    const std::string_view t = rt::clip(birth_column);
    // Only the first ten characters are read, so "1980-05-02 00:00:00" counts as "1980-05-02".
    // Text that gives no date becomes 0, which the return below turns into the age "0".
    const rt::Date birth = rt::date_from_iso(t.substr(0, std::min<std::size_t>(t.size(), 10))).value_or(0);
    Dbg_Traza(rt::format(rt::Value(static_cast<long long>(birth)), "@d6"));
    return birth != 0 ? FORMULA_EDAD(birth) : "0";
}

void sort_by_name(reference::QueryQueue& q) {
    // Case is ignored, so "ana" and "Ana" rank as equal.
    q.sort([](const auto& a, const auto& b) { return rt::compare_nocase(a[RAZON_SOCIAL].text(), b[RAZON_SOCIAL].text()) < 0; });
}

}  // namespace clients::rows
