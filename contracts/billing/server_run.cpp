/*
 * Turns a billing request into JSON text and back, and registers the procedure that answers such
 * text by running the billing engine. The procedure parses its first argument, checks that the
 * named user may bill, reads the contract, lays the request over the contract's initial options
 * and calls Procesar. Refusals and run failures become a one-row answer with code 1 and a message.
 * Writer and parser share the member names, so a change to one needs the other.
 */
#include "contracts/billing/server_run.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include <nlohmann/json.hpp>

#include "contracts/billing/process.h"
#include "contracts/billing/steps.h"
#include "outside/datos/globals.h"
#include "outside/db/server/routines.h"
#include "outside/kits/security.h"
#include "outside/runtime/text.h"

namespace contracts::billing {

namespace {

std::string yyyymmdd(rt::Date d) {
    if (d == 0) return {};
    std::string iso = rt::date_to_iso(d);
    iso.erase(std::remove(iso.begin(), iso.end(), '-'), iso.end());
    return iso;
}

// Anything but eight characters, or eight that form no date, gives 0, so a bad optional date
// counts as not given.
rt::Date date_of_digits(const std::string& s) {
    if (s.size() != 8) return 0;
    return rt::date_from_iso(s.substr(0, 4) + "-" + s.substr(4, 2) + "-" + s.substr(6, 2)).value_or(0);
}

}  // namespace

std::string server_run_json(const ServerRunRequest& r) {
    // ordered_json keeps insertion order, where plain json would sort the members by key.
    nlohmann::ordered_json j;
    j["Fecha"] = yyyymmdd(r.voucher_date);
    j["Id_Contrato"] = std::to_string(r.contract);
    j["Lote"] = "";
    j["Fecha_QA"] = yyyymmdd(r.items_date);
    j["Fecha_Venc"] = yyyymmdd(r.items_date);
    j["Fecha_Rem_Desde"] = yyyymmdd(r.notes_from);
    j["Fecha_Rem_Hasta"] = yyyymmdd(r.notes_to);
    j["Id_Usuario"] = std::to_string(r.user);
    j["Refacturar"] = r.rebill ? "1" : "0";
    j["Incl_Cbtes_Cero"] = r.include_zero ? "1" : "0";
    j["Id_Tipo_Cbte"] = std::string(rt::clip(r.voucher_type));
    j["Flag_Tabla_Temp"] = "0";
    j["FlagUsarTrans"] = "0";
    j["ModoDebug"] = "0";
    j["Omitir_Resultado_OK"] = "0";
    return j.dump();
}

bool parse_server_run_json(const std::string& text, ServerRunRequest& r) {
    // With exceptions off, malformed text yields a discarded value, which is no object and so ends
    // in false.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return false;
    // Missing and non-string members both read as empty, so a contract given as the number 30 is
    // refused while "30" passes.
    auto member = [&](const char* key) {
        return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
    };
    const std::string contract = member("Id_Contrato");
    // Nine digits at most, 999999999, fit std::int32_t, so stoi cannot throw.
    if (contract.empty() || contract.find_first_not_of("0123456789") != std::string::npos || contract.size() > 9)
        return false;
    r.contract = std::stoi(contract);
    r.voucher_date = date_of_digits(member("Fecha"));
    r.items_date = date_of_digits(member("Fecha_QA"));
    r.notes_from = date_of_digits(member("Fecha_Rem_Desde"));
    r.notes_to = date_of_digits(member("Fecha_Rem_Hasta"));
    const std::string user = member("Id_Usuario");
    const std::size_t digits = user.starts_with('-') ? 1 : 0;
    // One leading minus is allowed for the unrestricted user: "-1" passes with one digit, "-"
    // alone has none and fails. By now r is partly filled, so its contents count only when the
    // result is true.
    if (user.size() <= digits || user.size() > digits + 6 || user.find_first_not_of("0123456789", digits) != std::string::npos)
        return false;
    r.user = std::stoi(user);
    r.rebill = member("Refacturar") == "1";
    r.include_zero = member("Incl_Cbtes_Cero") == "1";
    r.voucher_type = member("Id_Tipo_Cbte");
    return r.voucher_date != 0;
}

namespace {

// Six cells in the order of the column names registered below; the three after the code stay
// empty.
db::Row answer(std::int64_t code, const std::string& ids, const std::string& error) {
    return {db::Cell(code), db::Cell(), db::Cell(), db::Cell(), db::Cell(ids), db::Cell(error)};
}

// Billing writes the contracts it bills (their last billing, their end): who bills needs the right
// to change contracts.
constexpr std::int32_t kBillingRight = 278;

// Why the user the request names may not bill; empty when he may. The unrestricted user is no row
// of the users: only a caller who is unrestricted himself may name him.
std::string refusal_of_user(std::int32_t user) {
    if (user == datos::kUnrestrictedUser)
        return Security_.CurrentUser(1) == datos::kUnrestrictedUser ? std::string() : "El usuario -1 no existe.";
    const std::optional<db::Cell> active =
        detail::value_of("SELECT ACTIVO FROM SEG_USUARIOS WHERE USERNO = ?", {std::int64_t{user}});
    // A failed query gives no value just like a missing row, so either one refuses the user.
    if (!active || active->integer() == 0) return "El usuario " + std::to_string(user) + " no existe o no está activo.";
    if (!SSEC::holds_right(user, kBillingRight))
        return "El usuario " + std::to_string(user) + " no tiene permiso para facturar contratos.";
    return {};
}

// The server's billing procedure as this library stands in for it: the same engine as the window,
// on the caller's connection, its run in a transaction of its own (a savepoint inside the caller's).
db::server::ProcedureResult facturar(db::Connection&, const std::vector<db::Cell>& args) {
    ServerRunRequest r;
    if (args.empty() || !parse_server_run_json(args[0].text(), r)) return {answer(1, "", "Pedido de facturación inválido.")};
    if (const std::string refused = refusal_of_user(r.user); !refused.empty()) return {answer(1, "", refused)};
    Contratos_Record contract{"CONT"};
    if (!detail::select_one(Contratos, contract, "ID_CONTRATO = ?", {std::int64_t{r.contract}}))
        return {answer(1, "", "Error al leer el contrato: " + std::to_string(r.contract))};
    Run run;
    run.LOC = initial_options(contract, r.voucher_date, r.rebill ? 1 : 0);
    // Dates that come as 0 and a blank voucher type leave what initial_options chose for the
    // contract.
    run.LOC.FechaItems = r.items_date != 0 ? r.items_date : run.LOC.FechaItems;
    if (r.notes_from != 0) run.LOC.RemFDesde = r.notes_from;
    if (r.notes_to != 0) run.LOC.RemFHasta = r.notes_to;
    if (!rt::clip(r.voucher_type).empty()) run.LOC.Id_Tipo_Cbte2 = std::string(rt::clip(r.voucher_type));
    run.LOC.IncCbtesCero = r.include_zero;
    run.LOC.Id_Usuario = r.user;
    Procesar(run);
    if (run.failed()) return {answer(1, "", run.TransError)};
    return {answer(0, run.generated_list(), "")};
}

// Initialising this constant is what registers the procedure; nothing here reads the value itself.
[[maybe_unused]] const bool registered = db::server::add_procedure(
    {"CPJ_Contrato_Facturar", {"RESULTADO", "COL2", "COL3", "COL4", "ID_TRANS", "MENSAJE"}, facturar});

}  // namespace

}  // namespace contracts::billing
