// Stand-in of the server's check that a product was billed already for a period: the transaction
// of a voucher (not annulled) with an item of the product for the client whose period lies in the
// months from the first date's to the second's. The third date (the real one's own) is not used.
#include <sqlite3.h>

#include "outside/db/server/routines.h"

namespace {

void cf_producto_facturado(sqlite3_context* ctx, int, sqlite3_value** argv) {
    for (int i = 0; i < 4; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_int64(ctx, 0);
            return;
        }
    }
    // An item names its own client when it was billed to another one than its voucher's. Each branch
    // reads one client's rows (its items of the product by period; its vouchers and their items), so
    // that the check does not grow with the history of the product. SQLite, without statistics,
    // would walk every item of the product for the second: CROSS JOIN keeps the client's vouchers
    // first, and "+" keeps the product's index out of it.
    const char* sql =
        "SELECT MAX(IFNULL((SELECT MAX(I.ID_TRANS) FROM Cbtes_Items I INNER JOIN Cbtes C ON C.ID_TRANS = I.ID_TRANS "
        "WHERE I.ID_CLIENTE = ?1 AND I.ID_PRODUCTO = ?2 AND I.FECHA_QA >= substr(?3, 1, 7) AND "
        "I.FECHA_QA < date(substr(?4, 1, 7) || '-01', '+1 month') AND IFNULL(C.ID_ESTADO_CBTE, 0) <> 3), 0), "
        "IFNULL((SELECT MAX(C.ID_TRANS) FROM Cbtes C CROSS JOIN Cbtes_Items I ON I.ID_TRANS = C.ID_TRANS "
        "WHERE C.ID_CLIENTE = ?1 AND IFNULL(I.ID_CLIENTE, 0) = 0 AND +I.ID_PRODUCTO = ?2 AND "
        "substr(I.FECHA_QA, 1, 7) BETWEEN substr(?3, 1, 7) AND substr(?4, 1, 7) AND IFNULL(C.ID_ESTADO_CBTE, 0) <> 3), 0))";
    sqlite3* db = sqlite3_context_db_handle(ctx);
    sqlite3_stmt* st = db::server::kept_statement(db, sql);
    if (!st) {
        sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
        return;
    }
    const db::server::KeptUse use{st};
    sqlite3_bind_int64(st, 1, sqlite3_value_int64(argv[0]));
    for (int i = 1; i < 4; ++i) sqlite3_bind_value(st, i + 1, argv[i]);
    if (sqlite3_step(st) == SQLITE_ROW) sqlite3_result_int64(ctx, sqlite3_column_int64(st, 0));
    else sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
}

[[maybe_unused]] const bool registered =
    db::server::add_function({"CF_Producto_Facturado", 5, &cf_producto_facturado});

// The same on a Firebird server, its query a statement text so that it is made before the tables.
// Each branch reads one client's items of the product in the month (the client's own, or those
// without a client on the client's vouchers) on their index, named in its plan: a server without
// statistics of its indexes (a database filled after its schema) would otherwise walk every item
// of the product.
#define FB_BILLED_BRANCH(whose, voucher)                                                                  \
    "COALESCE((SELECT MAX(I.ID_TRANS) FROM CBTES_ITEMS I WHERE " whose " AND I.ID_PRODUCTO = :P AND "    \
    "I.FECHA_QA >= :D1 AND I.FECHA_QA < :D2 AND EXISTS (SELECT 1 FROM CBTES C WHERE C.ID_TRANS = "         \
    "I.ID_TRANS" voucher " AND COALESCE(C.ID_ESTADO_CBTE, 0) <> 3) PLAN (I INDEX (CBTI_PORCLIENTE_PRODUCTO))), 0)"
[[maybe_unused]] const bool registered_psql = db::server::add_psql_routine(
    {"CF_PRODUCTO_FACTURADO",
     "CREATE OR ALTER FUNCTION CF_PRODUCTO_FACTURADO (CLIENTE BIGINT, PRODUCTO VARCHAR(40), DESDE TIMESTAMP, "
     "HASTA TIMESTAMP, FECHA TIMESTAMP) RETURNS BIGINT AS\n"
     "DECLARE T BIGINT;\n"
     "DECLARE D1 TIMESTAMP;\n"
     "DECLARE D2 TIMESTAMP;\n"
     "BEGIN\n"
     "  IF (CLIENTE IS NULL OR PRODUCTO IS NULL OR DESDE IS NULL OR HASTA IS NULL) THEN RETURN 0;\n"
     "  D1 = DATEADD(1 - EXTRACT(DAY FROM DESDE) DAY TO CAST(DESDE AS DATE));\n"
     "  D2 = DATEADD(1 MONTH TO DATEADD(1 - EXTRACT(DAY FROM HASTA) DAY TO CAST(HASTA AS DATE)));\n"
     "  EXECUTE STATEMENT ('SELECT MAXVALUE(" FB_BILLED_BRANCH("I.ID_CLIENTE = :K", "") ", "
     FB_BILLED_BRANCH("I.ID_CLIENTE = 0", " AND C.ID_CLIENTE + 0 = :K") ", "
     FB_BILLED_BRANCH("I.ID_CLIENTE IS NULL", " AND C.ID_CLIENTE + 0 = :K") ") FROM RDB$DATABASE') "
     "(K := CLIENTE, P := PRODUCTO, D1 := D1, D2 := D2) INTO :T;\n"
     "  RETURN T;\n"
     "END"});
#undef FB_BILLED_BRANCH

}  // namespace
