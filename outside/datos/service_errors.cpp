/*
 * Records a caught exception in the runtime error state, with the native code if it is a
 * db::Error.
 */
#include "outside/datos/service_errors.h"

#include <string>

#include "outside/db/connection.h"
#include "outside/runtime/errors.h"

namespace datos {

void set_db_error(const std::exception& e, std::string_view what) {
    std::string text = what.empty() ? std::string(e.what()) : std::string(what) + ": " + e.what();
    // Another exception type gives a null pointer here, and the code passed on is then empty.
    const auto* db_error = dynamic_cast<const db::Error*>(&e);
    rt::set_error(rt::kFileSystemError, db_error ? std::string_view(db_error->native_code()) : std::string_view{},
                  text);
}

}  // namespace datos
