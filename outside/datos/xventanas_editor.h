#pragma once
// The window-customisation editor of the data library, as a stand-in: it lists the registered
// control rows of one window and lets the user close it. Editing the rows is not offered.
#include <string>
#include <string_view>
#include <vector>

// Shows the catalogue rows of window_id (a procedure's name) in a window of its own thread.
void XVENTANAS_CONFIG_CALL(std::string_view window_id);

namespace datos {

// The window ids the editor was started for, oldest first, from every thread.
std::vector<std::string> xventanas_editor_starts();
void clear_xventanas_editor_starts();

}  // namespace datos
