#pragma once
// The data library's state of a place (a product of type "L") for a period, from its bookings:
// the items of vouchers not annulled whose period (Fecha_QA to Fecha_Venc, or the start day
// alone when it has no end) meets the period asked about.
#include <cstdint>
#include <string>
#include <string_view>

#include "outside/db/value.h"
#include "outside/runtime/date_time.h"

// "L" when the place is free for the whole period from `from` to `to` (both days included), "O"
// when a booking meets it, and empty when the code is no place or the bookings could not be read
// (the error state then says why). The byte and the LONG are taken and not read.
std::string LOCALIDAD_ESTADO(std::string_view place, rt::Date from, rt::Date to, std::uint8_t = 0, std::int32_t = 0);

namespace datos {

// The same rule as a column of a statement over Productos P: 'L' or 'O' for P.ID_PRODUCTO, so that
// many places are answered in one statement; its values, in order, are place_state_params.
std::string_view place_state_sql();
db::Params place_state_params(rt::Date from, rt::Date to);

}  // namespace datos
