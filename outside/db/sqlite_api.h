#pragma once
// The SQLite API as our SQL functions call it: directly in the library, through the table SQLite
// hands a loadable extension when the same source is built as one (MOLTRA_SQLITE_EXTENSION).
#ifdef MOLTRA_SQLITE_EXTENSION
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT3
#else
#include <sqlite3.h>
#endif
