#pragma once
// What the telephone-type picker's benchmarks share on each backend: the steps they time and the
// setting up of the thread's database before each benchmark.
#include <string>

#include "core/services/parameters.h"
#include "outside/db/connection.h"
#include "outside/runtime/keys.h"
#include "outside/runtime/window.h"

#include "bench/support/picker_step.h"

namespace bench {

inline constexpr const char* kTelephoneSearch = "cel";

// The opening until the first page shows; tab 3 ("Por Código") chosen; the search typed on tab 1;
// a page down on the first page.
inline const PickerStep kTelephoneOpen{{kCancel}, 0};
inline const PickerStep kTelephoneTab3{{{rt::Input::Tab, "?CurrentTab", {}, 3}, kCancel}, 1};
inline const PickerStep kTelephoneLocate{{{rt::Input::Type, "?TTEL:DESCRIPCION", kTelephoneSearch, 0}, kCancel}, 1};
inline const PickerStep kTelephonePageDown{{{rt::Input::Key, "?List", {}, 0, rt::PgDnKey}, kCancel}, 1};

// Each opening audits itself: the rows of earlier benchmarks go, so that the table stays its size.
inline void set_up_telephone_picker() {
    db::thread_connection().execute("DELETE FROM SEG_AUDITORIA");
    for (const char* name : {"Idioma", "LockTimeOut", "Browse_Alto_Fila"})
        core::set_parameter(name, name == std::string("Idioma") ? "0" : "");
}

}  // namespace bench
