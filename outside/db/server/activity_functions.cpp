// Stand-ins of the server functions an activity's contracts are checked with: a client's age for
// a room, the quota of an activity's timetable or room, and how many active contracts of the
// activity take it over a period. The real ones belong to each installation; these read the
// activity tables as their names say.
#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include <ctime>
#include <string>

#include "outside/db/server/routines.h"
#include "outside/db/translator.h"

namespace {

void today_ymd(int& year, int& month, int& day) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    year = local.tm_year + 1900;
    month = local.tm_mon + 1;
    day = local.tm_mday;
}

// The whole years from an eight-digit birth date to today, or, for school ages, to 30 June of
// this year (the age a pupil has through the school year); 0 without a birth date.
std::int64_t age_of(const std::string& json_text) {
    const nlohmann::json j = nlohmann::json::parse(json_text);
    auto text = [&](const char* key) {
        if (!j.contains(key)) return std::string();
        return j[key].is_string() ? j[key].get<std::string>() : j[key].dump();
    };
    const std::string birth = text("Fecha_Nac");
    if (birth.size() != 8 || birth.find_first_not_of("0123456789") != std::string::npos) return 0;
    const int by = std::stoi(birth.substr(0, 4)), bm = std::stoi(birth.substr(4, 2)), bd = std::stoi(birth.substr(6, 2));
    int y = 0, m = 0, d = 0;
    today_ymd(y, m, d);
    if (text("Flag_Valida_Edad_Escolar") == "1") {
        m = 6;
        d = 30;
    }
    int age = y - by;
    if (m < bm || (m == bm && d < bd)) --age;
    return age < 0 ? 0 : age;
}

void cfj_contrato_cli_edad(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    try {
        sqlite3_result_int64(ctx, age_of(text ? text : ""));
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, (std::string("CFJ_Contrato_Cli_Edad: ") + e.what()).c_str(), -1);
    }
}

// One integer from a statement over the arguments (?1 … ?n), 0 when it answers no row.
void scalar(sqlite3_context* ctx, int argc, sqlite3_value** argv, const char* sql) {
    sqlite3* db = sqlite3_context_db_handle(ctx);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
        sqlite3_finalize(st);
        return;
    }
    // Arguments the statement does not use (the product) bind to no parameter.
    for (int i = 0; i < argc && i < sqlite3_bind_parameter_count(st); ++i) sqlite3_bind_value(st, i + 1, argv[i]);
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) sqlite3_result_int64(ctx, sqlite3_column_int64(st, 0));
    else if (rc == SQLITE_DONE) sqlite3_result_int64(ctx, 0);
    else sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
    sqlite3_finalize(st);
}

// The quota of the timetable, else of the room; 0 when neither is given.
void cf_prod_familias_cupo(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    scalar(ctx, argc, argv,
           "SELECT CASE WHEN IFNULL(?3, 0) <> 0 THEN (SELECT IFNULL(CUPO, 0) FROM Prod_Familias_Horarios "
           "WHERE ID_PROD_FAMILIA_HORARIO = ?3) WHEN IFNULL(?2, 0) <> 0 THEN (SELECT IFNULL(CUPO, 0) "
           "FROM PROD_FAMILIAS_SALAS WHERE ID_PROD_FAMILIA_SALA = ?2) ELSE 0 END");
}

// The active contracts other than the one left out with a line of a product of the family (in the
// room, when given) whose period meets the period given, and that took the timetable, when given.
void cf_contratos_cupos_contar_rangos(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    scalar(ctx, argc, argv,
           "SELECT COUNT(*) FROM Contratos K WHERE K.ACTIVO = 1 AND K.ID_CONTRATO <> IFNULL(?7, 0) "
           "AND substr(K.FECHA_DESDE, 1, 10) <= ?6 AND (K.FECHA_HASTA IS NULL OR substr(K.FECHA_HASTA, 1, 10) >= ?5) "
           "AND EXISTS (SELECT 1 FROM Contratos_Prod L INNER JOIN Productos P ON P.ID_PRODUCTO = L.ID_PRODUCTO "
           "WHERE L.ID_CONTRATO = K.ID_CONTRATO AND CAST(TRIM(P.ID_FAMILIA) AS INTEGER) = ?1 "
           "AND (IFNULL(?2, 0) = 0 OR IFNULL(L.ID_PROD_FAMILIA_SALA, 0) = ?2)) "
           "AND (IFNULL(?3, 0) = 0 OR EXISTS (SELECT 1 FROM Contratos_Prod_Horarios H WHERE H.ID_CONTRATO = K.ID_CONTRATO "
           "AND H.ID_PROD_FAMILIA_HORARIO = ?3))");
}

[[maybe_unused]] const bool registered =
    db::server::add_function({"CFJ_Contrato_Cli_Edad", 1, &cfj_contrato_cli_edad}) &&
    db::server::add_function({"CF_Prod_Familias_Cupo", 4, &cf_prod_familias_cupo}) &&
    db::server::add_function({"CF_Contratos_Cupos_Contar_Rangos", 7, &cf_contratos_cupos_contar_rangos});

// On a Firebird server "SELECT CFJ_Contrato_Cli_Edad(?)" reads its text from the server and this
// answers: the age needs no table.
[[maybe_unused]] const bool registered_age_workstation = db::server::add_procedure(
    {"CFJ_Contrato_Cli_Edad", {"EDAD"}, [](db::Connection&, const std::vector<db::Cell>& args) {
         if (args.empty() || args[0].is_null()) return db::server::ProcedureResult{db::Row{db::Cell()}};
         try {
             return db::server::ProcedureResult{db::Row{db::Cell(age_of(args[0].text()))}};
         } catch (const std::exception& e) {
             throw db::Error(std::string("CFJ_Contrato_Cli_Edad: ") + e.what());
         }
     }});

// The same two counts on a Firebird server, their queries statement texts so that they are made
// before the tables.
[[maybe_unused]] const bool registered_quota_psql = db::server::add_psql_routine(
    {"CF_PROD_FAMILIAS_CUPO",
     "CREATE OR ALTER FUNCTION CF_PROD_FAMILIAS_CUPO (FAMILIA BIGINT, SALA BIGINT, HORARIO BIGINT, PRODUCTO VARCHAR(40)) "
     "RETURNS INTEGER AS\n"
     "DECLARE Q INTEGER = 0;\n"
     "BEGIN\n"
     "  IF (COALESCE(HORARIO, 0) <> 0) THEN\n"
     "    EXECUTE STATEMENT ('SELECT COALESCE(CUPO, 0) FROM PROD_FAMILIAS_HORARIOS WHERE ID_PROD_FAMILIA_HORARIO = :H') "
     "(H := HORARIO) INTO :Q;\n"
     "  ELSE IF (COALESCE(SALA, 0) <> 0) THEN\n"
     "    EXECUTE STATEMENT ('SELECT COALESCE(CUPO, 0) FROM PROD_FAMILIAS_SALAS WHERE ID_PROD_FAMILIA_SALA = :S') "
     "(S := SALA) INTO :Q;\n"
     "  RETURN COALESCE(Q, 0);\n"
     "END"});

// Firebird keeps 31 characters of its name, and the translation calls it so.
[[maybe_unused]] const bool registered_taken_psql = db::server::add_psql_routine(
    {db::firebird_routine_name("CF_Contratos_Cupos_Contar_Rangos"),
     "CREATE OR ALTER FUNCTION " + db::firebird_routine_name("CF_Contratos_Cupos_Contar_Rangos") + " (FAMILIA BIGINT, SALA BIGINT, HORARIO BIGINT, "
     "PRODUCTO VARCHAR(40), DESDE DATE, HASTA DATE, EXCLUIDO BIGINT) RETURNS INTEGER AS\n"
     "DECLARE N INTEGER = 0;\n"
     "BEGIN\n"
     "  EXECUTE STATEMENT ('SELECT COUNT(*) FROM CONTRATOS K WHERE K.ACTIVO = 1 AND K.ID_CONTRATO <> :X "
     "AND CAST(K.FECHA_DESDE AS DATE) <= :T AND (K.FECHA_HASTA IS NULL OR CAST(K.FECHA_HASTA AS DATE) >= :D) "
     "AND EXISTS (SELECT 1 FROM CONTRATOS_PROD L INNER JOIN PRODUCTOS P ON P.ID_PRODUCTO = L.ID_PRODUCTO "
     "WHERE L.ID_CONTRATO = K.ID_CONTRATO AND TRIM(P.ID_FAMILIA) = CAST(:F AS VARCHAR(20)) "
     "AND (:S = 0 OR COALESCE(L.ID_PROD_FAMILIA_SALA, 0) = :S)) "
     "AND (:H = 0 OR EXISTS (SELECT 1 FROM CONTRATOS_PROD_HORARIOS H WHERE H.ID_CONTRATO = K.ID_CONTRATO "
     "AND H.ID_PROD_FAMILIA_HORARIO = :H))') "
     "(X := COALESCE(EXCLUIDO, 0), T := HASTA, D := DESDE, F := FAMILIA, S := COALESCE(SALA, 0), H := COALESCE(HORARIO, 0)) "
     "INTO :N;\n"
     "  RETURN N;\n"
     "END"});

}  // namespace
