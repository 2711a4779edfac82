// Stand-in of the installation's category-change function: the previous code a client gets when
// its category changes. The real one is chosen by each installation; this one numbers the client
// within its new category ("03-000040").
#include <sqlite3.h>

#include <cstdio>

#include "outside/db/server/routines.h"

namespace {

void sf_cli_tipo_camb(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    char code[32];
    std::snprintf(code, sizeof code, "%02lld-%06lld", static_cast<long long>(sqlite3_value_int64(argv[0])),
                  static_cast<long long>(sqlite3_value_int64(argv[1])));
    sqlite3_result_text(ctx, code, -1, SQLITE_TRANSIENT);
}

[[maybe_unused]] const bool registered = db::server::add_function({"SF_Cli_Tipo_Camb", 2, &sf_cli_tipo_camb});

// The same on a Firebird server.
[[maybe_unused]] const bool registered_psql = db::server::add_psql_routine(
    {"SF_CLI_TIPO_CAMB",
     "CREATE OR ALTER FUNCTION SF_CLI_TIPO_CAMB (A BIGINT, B BIGINT) RETURNS VARCHAR(32) AS\n"
     "BEGIN\n"
     "  IF (A IS NULL OR B IS NULL) THEN RETURN NULL;\n"
     "  RETURN LPAD(CAST(A AS VARCHAR(20)), 2, '0') || '-' || LPAD(CAST(B AS VARCHAR(20)), 6, '0');\n"
     "END"});

}  // namespace

// Stand-in of the fee per person: what a client is charged for the month of the date, the final
// amounts of the items of its vouchers (not annulled) whose period lies in that month. The real
// one prices each installation's membership plans.
namespace {

void sf_cs_precio_persona(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_stmt* st = nullptr;
    const char* sql =
        "SELECT ROUND(IFNULL(SUM(I.IMP_FINAL), 0), 2) FROM Cbtes_Items I INNER JOIN Cbtes C ON I.ID_TRANS = C.ID_TRANS "
        "WHERE (IFNULL(I.ID_CLIENTE, 0) = ?1 OR (IFNULL(I.ID_CLIENTE, 0) = 0 AND C.ID_CLIENTE = ?1)) "
        "AND IFNULL(C.ID_ESTADO_CBTE, 0) <> 3 AND substr(I.FECHA_QA, 1, 7) = substr(?2, 1, 7)";
    if (sqlite3_prepare_v2(sqlite3_context_db_handle(ctx), sql, -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_result_error(ctx, sqlite3_errmsg(sqlite3_context_db_handle(ctx)), -1);
        sqlite3_finalize(st);
        return;
    }
    sqlite3_bind_int64(st, 1, sqlite3_value_int64(argv[0]));
    sqlite3_bind_value(st, 2, argv[1]);
    if (sqlite3_step(st) == SQLITE_ROW) sqlite3_result_double(ctx, sqlite3_column_double(st, 0));
    else sqlite3_result_error(ctx, sqlite3_errmsg(sqlite3_context_db_handle(ctx)), -1);
    sqlite3_finalize(st);
}

[[maybe_unused]] const bool registered_precio =
    db::server::add_function({"SF_CS_Precio_Persona", 2, &sf_cs_precio_persona});

// The same on a Firebird server. The query is run as a statement text, so that the function can
// be created before the tables it reads, as the backend does on an empty database.
[[maybe_unused]] const bool registered_precio_psql = db::server::add_psql_routine(
    {"SF_CS_PRECIO_PERSONA",
     "CREATE OR ALTER FUNCTION SF_CS_PRECIO_PERSONA (CLIENTE BIGINT, FECHA TIMESTAMP) RETURNS NUMERIC(18, 2) AS\n"
     "DECLARE TOTAL NUMERIC(18, 2);\n"
     "BEGIN\n"
     "  IF (CLIENTE IS NULL OR FECHA IS NULL) THEN RETURN NULL;\n"
     "  EXECUTE STATEMENT ('SELECT COALESCE(SUM(I.IMP_FINAL), 0) FROM CBTES_ITEMS I INNER JOIN CBTES C "
     "ON I.ID_TRANS = C.ID_TRANS WHERE (COALESCE(I.ID_CLIENTE, 0) = :K OR (COALESCE(I.ID_CLIENTE, 0) = 0 "
     "AND C.ID_CLIENTE = :K)) AND COALESCE(C.ID_ESTADO_CBTE, 0) <> 3 "
     "AND EXTRACT(YEAR FROM I.FECHA_QA) = EXTRACT(YEAR FROM CAST(:F AS TIMESTAMP)) "
     "AND EXTRACT(MONTH FROM I.FECHA_QA) = EXTRACT(MONTH FROM CAST(:F AS TIMESTAMP))') (K := CLIENTE, F := FECHA) "
     "INTO :TOTAL;\n"
     "  RETURN TOTAL;\n"
     "END"});

}  // namespace
