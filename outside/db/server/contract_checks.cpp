// Stand-ins of the server's checks of a new or changed contract, each given one JSON text
// (Id_Cliente, Id_Producto, Fecha_Desde, Fecha_Hasta as yyyymmdd, Id_Contrato). The workstation
// computes them on either database, from the contract tables of the connection it is given, so
// they see the rows of the save that asks.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "outside/db/server/routines.h"
#include "outside/runtime/date_time.h"

namespace {

using db::Cell;
using db::Row;
using db::server::ProcedureResult;

struct Request {
    std::int64_t client = 0, contract = 0;
    std::string product;
    rt::Date from = 0, to = 0;   // 0: open
};

std::int64_t whole(const nlohmann::json& j, const char* key) {
    const std::string text = j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
    if (text.empty() || text.find_first_not_of("-0123456789") != std::string::npos)
        throw db::Error(std::string("\"") + key + "\" is not a number");
    return std::stoll(text);
}

rt::Date day(const nlohmann::json& j, const char* key) {
    const std::string text = j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
    if (text.empty() || text == "00000000") return 0;
    const std::optional<rt::Date> d = text.size() == 8 ? rt::date_from_iso(text) : std::nullopt;
    if (!d) throw db::Error(std::string("\"") + key + "\" is not a date yyyymmdd");
    return *d;
}

Request request(const std::vector<Cell>& args, const char* routine) {
    const nlohmann::json j = nlohmann::json::parse(args.empty() ? std::string() : args[0].text(), nullptr, false);
    if (!j.is_object()) throw db::Error(std::string(routine) + ": the argument is no JSON object");
    try {
        Request r;
        r.client = whole(j, "Id_Cliente");
        r.contract = whole(j, "Id_Contrato");
        r.product = j.contains("Id_Producto") && j["Id_Producto"].is_string() ? j["Id_Producto"].get<std::string>() : "";
        r.from = day(j, "Fecha_Desde");
        r.to = day(j, "Fecha_Hasta");
        return r;
    } catch (const db::Error& e) {
        throw db::Error(std::string(routine) + ": " + e.what());
    }
}

// The other active contracts of the client whose period meets the one asked (an open end meets
// every later day), and that hold a line the condition on its product `P` chooses.
std::int64_t first_meeting(db::Connection& c, const Request& r, const std::string& line_condition,
                           const db::Params& line_params) {
    std::string sql =
        "SELECT MIN(C.Id_Contrato) FROM Contratos C WHERE C.Id_Cliente = ? AND C.Id_Contrato <> ? AND C.Activo = 1 "
        "AND EXISTS (SELECT 1 FROM Contratos_Prod L, Productos P WHERE L.Id_Contrato = C.Id_Contrato "
        "AND P.Id_Producto = L.Id_Producto AND " + line_condition + ")";
    db::Params params{r.client, r.contract};
    params.insert(params.end(), line_params.begin(), line_params.end());
    // Whole days: the stored halves carry midnight, the asked end takes its last moment.
    if (r.to != 0) {
        sql += " AND (C.Fecha_Desde IS NULL OR C.Fecha_Desde <= ?)";
        params.push_back(db::DateTimeParam{r.to, rt::time_of(23, 59, 59)});
    }
    if (r.from != 0) {
        sql += " AND (C.Fecha_Hasta IS NULL OR C.Fecha_Hasta >= ?)";
        params.push_back(db::DateParam{r.from});
    }
    const Row row = c.first_row(sql, params);
    return row.empty() || row[0].is_null() ? 0 : row[0].integer();
}

// The real one answers the contract of the client that already holds the product in the period.
ProcedureResult periodo_validar(db::Connection& c, const std::vector<Cell>& args) {
    const Request r = request(args, "CFJ_Contratos_Periodo_Validar");
    return {Row{Cell(first_meeting(c, r, "L.Id_Producto = ?", {r.product}))}};
}

// Each installation writes its own rule of "a similar contract"; this one finds a contract of
// the client in the period with a product of the same family, answered as text ("0": none).
ProcedureResult contratos_validar(db::Connection& c, const std::vector<Cell>& args) {
    const Request r = request(args, "CFJU_Contratos_Validar");
    const std::int64_t found = first_meeting(
        c, r, "P.Id_Familia <> '' AND P.Id_Familia = (SELECT F.Id_Familia FROM Productos F WHERE F.Id_Producto = ?)",
        {r.product});
    return {Row{Cell(std::to_string(found))}};
}

[[maybe_unused]] const bool registered[] = {
    db::server::add_procedure({"CFJ_Contratos_Periodo_Validar", {"ID_CONTRATO"}, periodo_validar}),
    db::server::add_procedure({"CFJU_Contratos_Validar", {"ID_CONTRATO"}, contratos_validar}),
};

}  // namespace
