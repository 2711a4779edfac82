#pragma once
// Report customisation from the report catalogue (XREPORTES, XREPORTES_ITEMS), and the page
// numbers of a previewed report.
//
// A report's id is its procedure's name ("Reporte:Rpt"). Both customisation calls act on the
// calling thread's current target (rt::current_target()), under the id they are given.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The marker a report prints where its page number goes; single-byte text in its page files.
inline constexpr std::string_view kPageMarker = "Tarvelino_Paginas_";

// Applies the catalogue's changes: the report's own when its row says so, then each control's.
void xReportes_Aplicar(std::string_view report_id);
// Writes the report and each of its controls into the catalogue when they are not there yet, then
// runs the customisation editor on the report's row. A failed insert of the report's row leaves
// the catalogue and the editor alone.
void xReportes_Registrar(std::string_view report_id);
// Writes "Página i de n" over the last block's marker in each of the first `count` page files.
// A page that cannot be numbered shows why ("Preview") and the others are still numbered.
void Reporte_NumerarPaginas(const std::vector<std::string>& pages, std::int32_t count);
