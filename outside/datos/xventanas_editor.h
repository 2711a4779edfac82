#pragma once
// The customisation editors of the data library, as stand-ins: each lists the registered control
// rows of one window or report and lets the user close it. Editing the rows is not offered.
#include <string>
#include <string_view>
#include <vector>

// Shows the catalogue rows of window_id (a procedure's name) in a window of its own thread.
void XVENTANAS_CONFIG_CALL(std::string_view window_id);
// Shows the control rows of the report whose XREPORTES row is in the calling thread's buffer
// (GlobalRequest 2, change), on the calling thread.
void REPORTES_CONFIG();

namespace datos {

// The window ids the editor was started for, oldest first, from every thread.
std::vector<std::string> xventanas_editor_starts();
void clear_xventanas_editor_starts();
// Likewise the report ids of REPORTES_CONFIG.
std::vector<std::string> reportes_editor_starts();
void clear_reportes_editor_starts();

}  // namespace datos
