#pragma once
// How the data library's services report a failure of the layers below them.
#include <exception>
#include <string_view>

namespace datos {

// The runtime error state after a failed statement: File System Error with the driver's code and
// "what: message" as the driver's text. `what` may be empty.
void set_db_error(const std::exception& e, std::string_view what = {});

}  // namespace datos
