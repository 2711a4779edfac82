#pragma once
// The month calendar and the date-range window: windows of their own (not children of the host's
// frame), without the procedure frame, run on the caller's thread.
#include <cstdint>
#include <string_view>

#include "outside/runtime/date_time.h"

namespace rt {
struct WindowDecl;
}

namespace core {

// The windows' resources ("Calendario", "Rango de Fechas").
const rt::WindowDecl& calendario_window();
const rt::WindowDecl& rango_de_fechas_window();

}  // namespace core

// The date the user clicks in a month grid opened on `start` (today when 0). ?CLOSE answers the
// start date; the window's close box answers `start` as it was given, so a field keeps its date.
rt::Date Calendario(rt::Date start, std::string_view title);
// Edits GLO:FECHA_DESDE and GLO:FECHA_HASTA in place; GlobalResponse 1 after Aceptar with a valid
// range, 2 otherwise, with both globals back as they were.
void RangoDeFechas();
// Days of a month (1 to 12) of a year.
std::uint8_t DiasDelMes(int month, int year);
