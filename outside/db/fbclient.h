#pragma once
// The Firebird client library, loaded when a Firebird database is first opened: a program that
// never opens one (every `moltra call` on the embedded file) does not map it at start.
// Private to outside/db.
#include <ibase.h>

namespace db::fbclient {

#define MOLTRA_FBCLIENT_FUNCTIONS(X)                                                                      \
    X(isc_attach_database) X(isc_detach_database) X(isc_create_database) X(isc_drop_database)            \
    X(isc_start_transaction) X(isc_commit_transaction) X(isc_rollback_transaction)                      \
    X(isc_dsql_allocate_statement) X(isc_dsql_free_statement) X(isc_dsql_prepare) X(isc_dsql_describe)   \
    X(isc_dsql_describe_bind) X(isc_dsql_sql_info) X(isc_dsql_execute) X(isc_dsql_execute2)              \
    X(isc_dsql_fetch) X(isc_create_blob2) X(isc_open_blob2) X(isc_put_segment) X(isc_get_segment)        \
    X(isc_close_blob) X(isc_cancel_blob) X(isc_vax_integer) X(isc_decode_sql_date)                      \
    X(isc_decode_sql_time) X(fb_interpret) X(fb_sqlstate)

struct Api {
#define MOLTRA_FBCLIENT_POINTER(name) decltype(&::name) name = nullptr;
    MOLTRA_FBCLIENT_FUNCTIONS(MOLTRA_FBCLIENT_POINTER)
#undef MOLTRA_FBCLIENT_POINTER
};

// Loaded on the first call; throws db::Error when the library or one of its functions is missing.
const Api& api();

}  // namespace db::fbclient
