#pragma once
// The row the lists of related clients share: the clients of a reference, of a group and the
// holders of a boat or property.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "reference/families/query_list_window.h"

namespace clients::rows {

enum Field { ID_CLIENTE, ID_CLIENTE_EXTERNO, RAZON_SOCIAL, RELACION, ACTIVO, FECHAALTA, FECHABAJA, CATEG, EDAD,
             ID_PROVEEDOR, CUOTA };

extern const rt::Lazy<std::vector<reference::QueueFieldDesc>> kFields;

// "id    code    name", as the header text above a list names its head client.
std::string head_text(std::int32_t id, std::string_view previous_code, std::string_view name);
// The age shown for a birth date column: FORMULA:EDAD of it, "0" without a date (both traced).
std::string age_of(std::string_view birth_column);
// Sorts by name.
void sort_by_name(reference::QueryQueue& q);

}  // namespace clients::rows
