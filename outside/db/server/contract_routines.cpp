// Stand-ins of the server routines the contracts of a client call. The real ones belong to each
// installation; these answer with the columns their callers read, from the contract tables.
#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include <string>

#include "outside/db/server/routines.h"
#include "outside/runtime/date_time.h"

namespace {

using db::Cell;
using db::Row;
using db::server::ProcedureResult;

std::int64_t integer_arg(const std::vector<Cell>& args, std::size_t i) {
    return i < args.size() ? args[i].integer() : 0;
}

// The answer of the action procedures: a code (0: done), three unused columns, the contract made
// and the text the window shows.
Row action_row(std::int64_t code, std::int64_t contract, std::string text) {
    return {Cell(code), Cell(), Cell(), Cell(), Cell(contract), Cell(std::move(text))};
}
const std::vector<std::string> kActionColumns{"RESULTADO", "COL2", "COL3", "COL4", "ID_CONTRATO", "MENSAJE"};

// The charges of a client's active contracts, one row per contract line; with the group flag, those
// of every client of the client's group too (the head and the clients that name it).
ProcedureResult cli_resumen(db::Connection& c, const std::vector<Cell>& args) {
    const std::int64_t client = integer_arg(args, 0);
    const std::int64_t group = integer_arg(args, 1);
    std::int64_t head = client;
    if (auto cur = c.query("SELECT ISNULL(ID_CLIENTE_REF, 0) FROM Clientes WHERE ID_CLIENTE = ?", {client}); cur->next()) {
        const std::int64_t ref = cur->column(0).integer();
        if (ref != 0 && ref != 1) head = ref;
    }
    // The group's clients by the client's key and the reference's index: the head and those that
    // name it. On the joined client, not an IN (SELECT …), which a server runs for each contract.
    const std::string whose = group != 0 ? "(C.ID_CLIENTE = ? OR C.ID_CLIENTE_REF = ?)" : "K.ID_CLIENTE = ?";
    db::Params params;
    if (group != 0) {
        params.push_back(head);
        params.push_back(head);
    } else {
        params.push_back(client);
    }
    auto cur = c.query(
        "SELECT C.ID_CLIENTE, C.RAZON_SOCIAL, C.ID_CLIENTE_EXTERNO, C.ID_TIPO_CLI, T.DESCRIPCION, P.ID_PRODUCTO, "
        "PR.DESCRIPCION, K.ID_CONTRATO, K.ID_TIPO_CON, P.CANTIDAD, K.ACTIVO, ISNULL(C.ID_CLIENTE_REF, 0), "
        "ISNULL(K.ID_LISTA_PRECIO, 0) "
        "FROM Contratos K INNER JOIN Contratos_Prod P ON P.ID_CONTRATO = K.ID_CONTRATO "
        "INNER JOIN Clientes C ON C.ID_CLIENTE = K.ID_CLIENTE "
        "LEFT JOIN Clientes_Tipos T ON T.ID_TIPO_CLI = C.ID_TIPO_CLI "
        "LEFT JOIN Productos PR ON PR.ID_PRODUCTO = P.ID_PRODUCTO "
        "WHERE K.ACTIVO = 1 AND " + whose + " ORDER BY K.ID_CONTRATO, P.ITEM",
        params);
    ProcedureResult rows;
    while (cur->next()) {
        Row r;
        for (int i = 0; i < cur->column_count(); ++i) r.push_back(cur->column(i));
        rows.push_back(std::move(r));
    }
    return rows;
}

// Procedure 1 copies the contract with its lines into a new active one, in one transaction.
ProcedureResult copy_contract(db::Connection& c, const std::vector<Cell>& args) {
    const std::int64_t id = integer_arg(args, 0);
    if (!c.query("SELECT ID_CONTRATO FROM Contratos WHERE ID_CONTRATO = ?", {id})->next())
        return {action_row(1, 0, "No existe el contrato " + std::to_string(id) + ".")};
    c.begin();
    try {
        const std::int64_t made = c.first_row("SELECT ISNULL(MAX(ID_CONTRATO), 0) + 1 FROM Contratos").at(0).integer();
        c.execute("INSERT INTO Contratos (ID_CONTRATO, DESCRIPCION, ID_CLIENTE, ID_TIPO_CON, FECHA_ALTA, FECHA_DESDE, "
                  "FECHA_HASTA, ACTIVO, PORC_BONIF, IMP_BONIF, ID_TIEMPO, ID_LISTA_PRECIO, ID_TARJETA, TAR_NRO, ID_BANCO) "
                  "SELECT ?, DESCRIPCION, ID_CLIENTE, ID_TIPO_CON, FECHA_ALTA, FECHA_DESDE, FECHA_HASTA, 1, PORC_BONIF, "
                  "IMP_BONIF, ID_TIEMPO, ID_LISTA_PRECIO, ID_TARJETA, TAR_NRO, ID_BANCO FROM Contratos WHERE ID_CONTRATO = ?",
                  {made, id});
        c.execute("INSERT INTO Contratos_Prod (ID_CONTRATO, ITEM, ID_PRODUCTO, CANTIDAD, PRECIO, PRECIO_FORMULA, "
                  "CANT_CUOTAS, FLAG_FACTURABLE) SELECT ?, ITEM, ID_PRODUCTO, CANTIDAD, PRECIO, PRECIO_FORMULA, CANT_CUOTAS, "
                  "FLAG_FACTURABLE FROM Contratos_Prod WHERE ID_CONTRATO = ?",
                  {made, id});
        c.commit();
        return {action_row(0, made, "Contrato copiado")};
    } catch (...) {
        c.rollback();
        throw;
    }
}

// Procedure 2 is not set up here: it says so, as an installation without one does.
ProcedureResult procedure_two(db::Connection&, const std::vector<Cell>&) {
    return {action_row(1, 0, "El procedimiento 2 no está configurado.")};
}

// Appointments are booked by the installation's agenda. The stand-in books, inside the caller's
// transaction, the resource (without one, each active resource) for each day of the period that
// falls on the week day of a timetable of the contract that the resource serves (active), one
// appointment a timetable, resource and day, and answers 0; a request without a contract or a
// valid period answers 1 and books none.
ProcedureResult book_appointments(db::Connection& c, const std::vector<Cell>& args) {
    const nlohmann::json j = nlohmann::json::parse(args.empty() ? std::string() : args[0].text(), nullptr, false);
    auto number = [&](const char* key) -> std::int64_t {
        const std::string t = j.is_object() && j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : "";
        return !t.empty() && t.size() < 12 && t.find_first_not_of("0123456789") == std::string::npos ? std::stoll(t) : 0;
    };
    auto day = [&](const char* key) -> rt::Date {
        const std::string t = j.is_object() && j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : "";
        return t.size() == 8 ? rt::date_from_iso(t).value_or(0) : 0;
    };
    const std::int64_t contract = number("Id_Contrato"), resource = number("Id_Recurso"), user = number("Id_Usuario");
    const rt::Date from = day("Fecha_Desde"), to = day("Fecha_Hasta");
    const auto invalid = [] { return ProcedureResult{Row{Cell(std::int64_t{1}), Cell(std::string("Pedido de turnos inválido."))}}; };
    constexpr rt::Date kLongestPeriod = 3660;
    if (contract == 0 || from == 0 || to < from || to - from > kLongestPeriod) return invalid();
    const db::Row holder = c.first_row("SELECT ID_CLIENTE FROM Contratos WHERE ID_CONTRATO = ?", {contract});
    if (holder.empty()) return invalid();
    struct Slot {
        std::int64_t timetable, resource;
        int week_day;
        rt::Time start, end;
    };
    std::vector<Slot> slots;
    const db::Params chosen = resource != 0 ? db::Params{contract, resource} : db::Params{contract};
    for (auto cur = c.query("SELECT H.ID_PROD_FAMILIA_HORARIO, F.DIA, F.HORA_DESDE, F.HORA_HASTA, R.ID_RECURSO "
                            "FROM Contratos_Prod_Horarios H, Prod_Familias_Hor_Recursos R, Prod_Familias_Horarios F "
                            "WHERE H.ID_CONTRATO = ? AND R.ID_PROD_FAMILIA_HORARIO = H.ID_PROD_FAMILIA_HORARIO "
                            "AND F.ID_PROD_FAMILIA_HORARIO = H.ID_PROD_FAMILIA_HORARIO AND R.ACTIVO = 1" +
                                std::string(resource != 0 ? " AND R.ID_RECURSO = ?" : ""),
                            chosen);
         cur->next();) {
        rt::Date ignored = 0;
        rt::Time start = 0, end = 0;
        rt::datetime_from_iso(cur->column(2).text(), ignored, start);
        rt::datetime_from_iso(cur->column(3).text(), ignored, end);
        slots.push_back({cur->column(0).integer(), cur->column(4).integer(), static_cast<int>(cur->column(1).integer()),
                         start, end});
    }
    std::int64_t next = c.first_row("SELECT ISNULL(MAX(ID_TURNO), 0) + 1 FROM CRM_Turnos").at(0).integer();
    for (const Slot& s : slots)
        for (rt::Date d = from; d <= to; ++d) {
            if (rt::day_of_week(d) != s.week_day) continue;
            if (c.query("SELECT 1 FROM CRM_Turnos WHERE ID_CONTRATO = ? AND ID_PROD_FAMILIA_HORARIO = ? AND "
                        "ID_RECURSO = ? AND FECHA_DESDE = ?",
                        {contract, s.timetable, s.resource, db::DateTimeParam{d, s.start}})
                    ->next())
                continue;
            c.execute("INSERT INTO CRM_Turnos (ID_TURNO, ID_CONTRATO, ID_CLIENTE, ID_RECURSO, ID_PROD_FAMILIA_HORARIO, "
                      "FECHA_DESDE, FECHA_HASTA, ID_USUARIO) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                      {next++, contract, holder[0].integer(), s.resource, s.timetable, db::DateTimeParam{d, s.start},
                       db::DateTimeParam{d, s.end}, user});
        }
    return {Row{Cell(std::int64_t{0}), Cell(std::string("OK"))}};
}

[[maybe_unused]] const bool registered[] = {
    db::server::add_procedure({"CP_Contratos_Cli_Resumen",
                               {"ID_CLIENTE", "RAZON_SOCIAL", "ID_CLIENTE_EXTERNO", "ID_TIPO_CLI", "TIPO_CLIENTE",
                                "ID_PRODUCTO", "DESCRIPCION_PRODUCTO", "ID_CONTRATO", "ID_TIPO_CON", "CANTIDAD", "ACTIVO",
                                "ID_CLIENTE_REF", "ID_LISTA_PRECIO"},
                               cli_resumen}),
    db::server::add_procedure({"CP_Contratos_SP1", kActionColumns, copy_contract}),
    db::server::add_procedure({"CP_Contratos_SP2", kActionColumns, procedure_two}),
    db::server::add_procedure({"CPJ_Turnos_Generar", {"RESULTADO", "MENSAJE"}, book_appointments}),
};

// The description of a product for a client: its detailed description, else its own. (The real
// one takes the client's own names of products into account.)
void sf_produc_descrip(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_stmt* st = nullptr;
    const char* sql =
        "SELECT CASE WHEN TRIM(IFNULL(DESCRIPCION_DETALLADA, '')) <> '' THEN DESCRIPCION_DETALLADA ELSE DESCRIPCION END "
        "FROM Productos WHERE ID_PRODUCTO = ?1";
    if (sqlite3_prepare_v2(sqlite3_context_db_handle(ctx), sql, -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_result_error(ctx, sqlite3_errmsg(sqlite3_context_db_handle(ctx)), -1);
        sqlite3_finalize(st);
        return;
    }
    sqlite3_bind_value(st, 1, argv[0]);
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) sqlite3_result_value(ctx, sqlite3_column_value(st, 0));
    else if (rc == SQLITE_DONE) sqlite3_result_null(ctx);
    else sqlite3_result_error(ctx, sqlite3_errmsg(sqlite3_context_db_handle(ctx)), -1);
    sqlite3_finalize(st);
}

[[maybe_unused]] const bool registered_descrip = db::server::add_function({"SF_Produc_Descrip", 2, &sf_produc_descrip});

// The same on a Firebird server, its query a statement text so that it is made before the tables.
[[maybe_unused]] const bool registered_descrip_psql = db::server::add_psql_routine(
    {"SF_PRODUC_DESCRIP",
     "CREATE OR ALTER FUNCTION SF_PRODUC_DESCRIP (PRODUCTO VARCHAR(40), CLIENTE BIGINT) RETURNS VARCHAR(256) AS\n"
     "DECLARE D VARCHAR(256);\n"
     "BEGIN\n"
     "  IF (PRODUCTO IS NULL) THEN RETURN NULL;\n"
     "  EXECUTE STATEMENT ('SELECT CASE WHEN TRIM(COALESCE(DESCRIPCION_DETALLADA, '''')) <> '''' "
     "THEN DESCRIPCION_DETALLADA ELSE DESCRIPCION END FROM PRODUCTOS WHERE ID_PRODUCTO = :P') (P := PRODUCTO) INTO :D;\n"
     "  RETURN D;\n"
     "END"});

}  // namespace

namespace {

// The price of a contract product for a billing date. The real function splits it by the
// installation's rules; the stand-in answers the price itself, and nothing (NULL) for a contract
// it does not know, as a split that cannot be made.
void contrato_fraccionar_precio(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3* db = sqlite3_context_db_handle(ctx);
    sqlite3_stmt* st = db::server::kept_statement(db, "SELECT 1 FROM Contratos WHERE ID_CONTRATO = ?1");
    if (!st) {
        sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
        return;
    }
    const db::server::KeptUse use{st};
    sqlite3_bind_int64(st, 1, sqlite3_value_int64(argv[0]));
    const int step = sqlite3_step(st);
    if (step == SQLITE_ROW) sqlite3_result_value(ctx, argv[1]);
    else if (step == SQLITE_DONE) sqlite3_result_null(ctx);
    else sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
}

[[maybe_unused]] const bool registered_split =
    db::server::add_function({"Contrato_Fraccionar_Precio", 3, &contrato_fraccionar_precio});

[[maybe_unused]] const bool registered_split_psql = db::server::add_psql_routine(
    {"CONTRATO_FRACCIONAR_PRECIO",
     "CREATE OR ALTER FUNCTION CONTRATO_FRACCIONAR_PRECIO (CONTRATO BIGINT, PRECIO NUMERIC(18, 5), FECHA TIMESTAMP) "
     "RETURNS NUMERIC(18, 5) AS\n"
     "DECLARE N INTEGER;\n"
     "BEGIN\n"
     "  EXECUTE STATEMENT ('SELECT COUNT(*) FROM CONTRATOS WHERE ID_CONTRATO = :C') (C := CONTRATO) INTO :N;\n"
     "  IF (N = 0) THEN RETURN NULL;\n"
     "  RETURN PRECIO;\n"
     "END"});

}  // namespace
