// The chain of checks of the contract form's "Aceptar", in the order they run.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "contracts/contract_save.h"
#include "contracts/save_support.h"
#include "core/frame/frame.h"
#include "core/services/parameters.h"
#include "core/services/trace.h"
#include "core/startup/startup.h"
#include "outside/datos/client_services.h"
#include "outside/datos/contract_services.h"
#include "outside/datos/globals.h"
#include "outside/datos/service_errors.h"
#include "outside/datos/tables/clients.h"
#include "outside/datos/tables/contracts.h"
#include "outside/datos/xresp.h"
#include "outside/db/connection.h"
#include "outside/kits/invoice.h"
#include "outside/kits/security.h"
#include "outside/runtime/display.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/picture.h"
#include "outside/runtime/text.h"
#include "outside/runtime/window.h"
#include "treasury/card_numbers.h"

namespace contracts {

namespace {

using Finding = ContractFinding;

// Opens each trace line written here; the name of the step and the traced value follow it.
constexpr std::string_view kProc = "APP: MOLTRA.APP. Proc: Contratos:Ficha. Embed: ";
// Midnight is 1 here, not 0, so a time set to it differs from an empty one.
constexpr rt::Time kMidnight = 1;
constexpr std::int32_t kDebtRight = 630;

std::string T(std::string_view text) { return Translator.Translate(text); }

Finding pass() { return {}; }
// Stops the chain without a text of its own, as when client_debt_allows has already told the
// person why, or when the person chose Cancel in final_amount.
Finding quiet() { return Finding{Finding::Quiet}; }
Finding refuse(std::string text, std::string_view caption, rt::Icon icon, std::string_view focus = {}) {
    return Finding{Finding::Refuse, std::move(text), caption, icon, focus, {}};
}
Finding ask(std::string text) {
    return Finding{Finding::Ask, std::move(text), "ATENCIÓN", rt::Icon::Question, {}, {}};
}

// The contract's type as the table has it: the buffer may hold another type read earlier.
struct TypeRow {
    // False means the query failed. A type missing from the table still counts as read, with no
    // description and not single-product.
    bool read = false;
    bool single_product = false;
    std::string description;
};

// The type read once for a run of the chain (every check of it wants the same row), until the
// person is asked something: a question of the chain may wait long enough for the row to change.
struct TypeOfRun {
    std::int64_t id = 0;
    std::uint64_t waits = 0;   // rt::input_waits() when read
    TypeRow row;
};
// One per thread, so chains running in windows on different threads don't see each other's type.
// It is emptied when the run ends.
thread_local std::optional<TypeOfRun> t_type_of_run;
// Set for the length of run_checks. Outside a run contract_type reads the table on each call.
thread_local bool t_in_run = false;

TypeRow read_contract_type();

// Gives the type of the contract in the buffer, from the kept row where it still holds. If step 4
// has read the type, step 9 reuses that row; if step 9 then asks its question, the count of waits
// moves on and step 10 reads the table again. A changed ID_TIPO_CON also forces a new read.
TypeRow contract_type() {
    const std::int64_t id = CONT.ID_TIPO_CON;
    if (t_in_run && t_type_of_run && t_type_of_run->id == id && t_type_of_run->waits == rt::input_waits())
        return t_type_of_run->row;
    TypeRow type = read_contract_type();
    // A failed read is not kept, so a failure is never handed on as if it were the type's row.
    if (t_in_run && type.read) t_type_of_run = TypeOfRun{id, rt::input_waits(), type};
    return type;
}

// Reads by the id in the contract buffer instead of using the type's own buffer. The error is
// recorded before returning, because callers answer an unread type with type_unreadable, which
// adds failure_reason() to its message.
TypeRow read_contract_type() {
    try {
        const db::Row r = db::thread_connection().first_row(
            "SELECT ISNULL(FLAG_MONOPRODUCTO, 0), DESCRIPCION FROM Contratos_Tipos WHERE ID_TIPO_CON = ?",
            {std::int64_t{CONT.ID_TIPO_CON}});
        // No such type: the checks go on as for a type of several products instead of refusing.
        if (r.empty()) return {true, false, {}};
        return {true, r[0].integer() == 1, std::string(rt::clip(r[1].text()))};
    } catch (const std::exception& e) {
        datos::set_db_error(e, "Contratos_Tipos");
        return {};
    }
}

Finding type_unreadable() {
    return refuse("No se pudo leer el tipo de contrato.|" + failure_reason(), "Error", rt::Icon::Stop);
}

std::string product_of(const ContractForm& f, const SINV::Row& row) {
    return std::string(rt::clip(f.lines->Get(row, CONTP.ID_PRODUCTO).text()));
}

// The products the server checks look at: the tab's one, or each line's in order.
std::vector<std::string> products_to_check(const ContractForm& f, bool single) {
    // With a single-product type the product comes from the tab, because step 16 copies it into
    // the line only after the server checks of steps 9 and 10 have run.
    std::vector<std::string> out;
    if (single) {
        // A blank product on the tab leaves the list empty; ask_in_turn then asks the server
        // nothing and the check passes.
        if (!rt::clip(f.ID_PRODUCTO).empty()) out.emplace_back(rt::clip(f.ID_PRODUCTO));
    } else if (f.lines) {
        for (const SINV::Row& row : f.lines->Q) out.push_back(product_of(f, row));
    }
    return out;
}

// The text both server checks take, one product at a time: the same object the JSON library
// writes for these keys in this order, built once for the products of one round.
class CheckText {
public:
    // The contract's values are taken from the buffer when the object is built, so it must not
    // outlive a change to them. Numbers go in as JSON strings: client 12 is written as
    // "Id_Cliente":"12".
    CheckText()
        : before_("{\"Id_Cliente\":" + quoted(std::to_string(CONT.ID_CLIENTE)) + ",\"Id_Producto\":"),
          after_(",\"Fecha_Desde\":" + quoted(eight_digits(CONT.FECHA_DESDE_D)) + ",\"Fecha_Hasta\":" +
                 quoted(eight_digits(CONT.FECHA_HASTA_D)) + ",\"Id_Contrato\":" + quoted(std::to_string(CONT.ID_CONTRATO)) +
                 "}") {}
    std::string of(const std::string& product) const { return before_ + quoted(product) + after_; }

private:
    // Dumping through the library adds the quotes and escapes any quote or backslash, so a product
    // code can't break the object.
    static std::string quoted(const std::string& text) { return nlohmann::json(text).dump(); }
    std::string before_, after_;
};

std::string check_json(const std::string& product) { return CheckText().of(product); }

// One server check of one product, its first column in `answer`; false when the statement failed.
bool ask_server(ContractForm& f, std::string_view function, std::string_view embed, const std::string& product,
                std::string& answer) {
    // The text and the statement are kept in the form as well as used here, so after a round it
    // holds those of the last product asked.
    f.JSon_A_Enviar = check_json(product);
    f.SqlStr = "SELECT dbo." + std::string(function) + "(?)";
    Dbg_Traza(std::string(kProc) + std::string(embed) + "LOC:JSon_A_Enviar: " + f.JSon_A_Enviar);
    Dbg_Traza(std::string(kProc) + std::string(embed) + "LOC:SqlStr: " + f.SqlStr);
    // XRESP gives 0 on success and leaves the first column in the shared XR, which is read at
    // once, before another statement can replace it.
    if (XRESP(f.SqlStr, {f.JSon_A_Enviar}) != 0) return false;
    answer = std::string(rt::clip(XR.COL1.get().text()));
    return true;
}

// Products a statement asks about at most.
constexpr std::size_t kProductsAStatement = 50;

// The same check of several products in one statement, a call a column, so that a contract of
// many lines costs the server one round trip instead of one a line. Nothing when it failed.
std::optional<std::vector<std::string>> ask_server_at_once(std::string_view function, const std::vector<std::string>& texts,
                                                           std::string& sql) {
    // For two products this builds SELECT dbo.F(?), dbo.F(?) with two parameters, where F is the
    // function's name. The name is joined into the text because a parameter can't stand for it;
    // the JSON texts are bound. Answers come back in the order of the texts, which lets the caller
    // match them by index.
    sql = "SELECT ";
    db::Params params;
    for (const std::string& text : texts) {
        sql += (params.empty() ? "dbo." : ", dbo.") + std::string(function) + "(?)";
        params.emplace_back(text);
    }
    try {
        const db::Row row = db::thread_connection().first_row(sql, params);
        // A row without exactly one cell per text can't be matched to its products, so it counts
        // as a failure and the caller asks one by one.
        if (row.size() != texts.size()) return std::nullopt;
        std::vector<std::string> answers;
        for (const db::Cell& cell : row) answers.emplace_back(rt::clip(cell.text()));
        rt::clear_error();
        return answers;
    } catch (const std::exception&) {
        // Nothing is reported here: the caller repeats the checks through ask_server, where a
        // lasting failure shows itself with its product.
        return std::nullopt;
    }
}

// As built by default, not failed and with no product, it says that the round ended without an
// answer stopping it.
struct Asked {
    bool failed = false;
    std::string product;   // the one whose check failed, or the one whose answer stopped the round
};

// A server check of each product in turn, until `stops` takes an answer, as the checks of one
// product at a time would go: the same traces, answers and first failing product. The products
// are asked in statements of many; where such a statement fails they are asked one by one, so a
// failure is told for the product whose own check fails.
Asked ask_in_turn(ContractForm& f, std::string_view function, std::string_view embed, std::string_view product_trace,
                  const std::vector<std::string>& products, const std::function<bool(const std::string&)>& stops) {
    const auto trace = [&](std::string_view what, const std::string& value) {
        Dbg_Traza(std::string(kProc) + std::string(embed) + std::string(what) + value);
    };
    // With 120 products this makes three statements, of 50, 50 and 20. A later batch is not asked
    // once an earlier one has stopped the round.
    for (std::size_t from = 0; from < products.size(); from += kProductsAStatement) {
        const std::vector<std::string> these(products.begin() + static_cast<std::ptrdiff_t>(from),
                                             products.begin() + static_cast<std::ptrdiff_t>(
                                                                    std::min(products.size(), from + kProductsAStatement)));
        const CheckText text;
        std::vector<std::string> texts;
        for (const std::string& p : these) texts.push_back(text.of(p));
        std::string sql;
        const std::optional<std::vector<std::string>> answers = ask_server_at_once(function, texts, sql);
        // The statement that asked for all of them, traced once.
        if (answers) {
            f.SqlStr = std::move(sql);
            trace("LOC:SqlStr: ", f.SqlStr);
        }
        for (std::size_t k = 0; k < these.size(); ++k) {
            const std::string& p = these[k];
            // An empty product_trace leaves this line out, as similar_contract wants.
            if (!product_trace.empty()) trace(product_trace, p);
            std::string answer;
            if (answers) {
                // The answer is already here, but the form and the trace still get this product's
                // text, so they end up as they would after single calls.
                f.JSon_A_Enviar = texts[k];
                trace("LOC:JSon_A_Enviar: ", f.JSon_A_Enviar);
                answer = (*answers)[k];
            } else if (!ask_server(f, function, embed, p, answer)) {
                return {true, p};
            }
            // The callback also stores the answer in the form, so it must see the answers in
            // product order and none after the one that stops. The rest of a batch, though already
            // answered by the server, is dropped.
            if (stops(answer)) return {false, p};
        }
    }
    return {};
}

Finding server_failed(std::string_view what) {
    return refuse("No se pudo verificar " + std::string(what) + ".|" + failure_reason(), "Error", rt::Icon::Stop);
}

// ---- The steps ----

Finding card(ContractForm&) {
    std::string message;
    // Zero means valid, as with the other validating calls in these steps; any other result comes
    // with the text to show in message.
    if (Tarjeta_Validar(rt::clip(CONT.ID_TARJETA), rt::clip(CONT.TAR_NRO), message) == 0) return pass();
    return refuse(message, "Validación de N° de Tarjeta / CBU", rt::Icon::Exclamation);
}

Finding type_right(ContractForm&) {
    if (CONTRATOS_TIPOS_VERIFICAR_USU(static_cast<std::int16_t>(CONT.ID_TIPO_CON)) == 0) return pass();
    return refuse(T("No tiene permisos para asignar este tipo de contrato."), "Error", rt::Icon::Exclamation);
}

// Turns a room left as blank text into the number 0 in each line. A room that already holds a
// number is not touched.
Finding null_rooms(ContractForm& f) {
    if (!f.lines) return pass();
    for (SINV::Row& row : f.lines->Q)
        if (const rt::Value room = f.lines->Get(row, CONTP.ID_PROD_FAMILIA_SALA); room.is_text() && rt::clip(room.text()).empty())
            f.lines->Set(row, CONTP.ID_PROD_FAMILIA_SALA, rt::Value(0LL));
    return pass();
}

// Applies when adding a contract of a single-product type whose timetables aren't optional. The
// number must match exactly: with CANT_HORARIOS at 2, both one and three timetables are refused.
// The conditions held in the form are tested first, so other cases cost no query.
Finding timetable_count(ContractForm& f) {
    if (!f.adding() || f.HORARIOS_OPCIONAL != 0) return pass();
    const TypeRow type = contract_type();
    if (!type.read) return type_unreadable();
    if (!type.single_product || static_cast<int>(f.timetables.size()) == f.CANT_HORARIOS) return pass();
    return refuse("Debe seleccionar la cantidad de Horarios correspndientes a la actividad, corresponde: " +
                      std::to_string(f.CANT_HORARIOS),
                  "ATENCION", rt::Icon::Stop);
}

// Looks at changes alone (request 2). An empty date passes, and a date given must lie after today:
// today itself is refused, tomorrow passes.
Finding programmed_end(ContractForm& f) {
    if (f.request != 2) return pass();
    const rt::Date end = CONT.FECHA_BAJA_PROG_D;
    if (end == 0 || rt::today() < end) return pass();
    return refuse("La fecha de baja debe ser mayor a hoy.", "Error", rt::Icon::Stop);
}

// The callback is optional, and without one the step passes. It answers true to accept, whereas
// quota_refused in the quota step answers true to refuse.
Finding age(ContractForm& f) { return !f.age_accepted || f.age_accepted() ? pass() : quiet(); }

Finding trace_family(ContractForm& f) {
    Dbg_Traza(std::string(kProc) + "TakeCompleted. Ingreso a Procedimiento");
    Dbg_Traza(std::string(kProc) + "TakeCompleted. Loc:Id_Familia: " + std::to_string(f.ID_FAMILIA));
    return pass();
}

Finding quota(ContractForm& f) {
    if (!f.quota_refused || !f.quota_refused()) return pass();
    return refuse("Verifique el cupo disponible para la actividad seleccionada", "ATENCION", rt::Icon::Stop);
}

// Asks the server, product by product, for a contract that already holds it in the period. If the
// second of three products brings back 4711, the third is not considered and the question names
// contract 4711 with the second product. An answer of 0 for each product passes.
Finding same_product_in_period(ContractForm& f) {
    Dbg_Traza(std::string(kProc) + "TakeCompleted(810 Valido_Duplicado_Producto). Ingreso a Procedimiento");
    // Cleared before any early return, so an id found in an earlier run can't stay in the form.
    f.Id_Contrato_En_Periodo = 0;
    if (!f.adding_or_changing()) return pass();
    f.JSon_A_Enviar.clear();
    f.SqlStr.clear();
    const TypeRow type = contract_type();
    if (!type.read) return type_unreadable();
    constexpr std::string_view embed = "Validar_Contratos_Periodo_Producto. ";
    const Asked asked = ask_in_turn(f, "CFJ_Contratos_Periodo_Validar", embed, "LOC:Id_Producto_A_Validar_Periodo: ",
                                    products_to_check(f, type.single_product), [&](const std::string& answer) {
                                        f.Id_Contrato_En_Periodo = static_cast<std::int32_t>(rt::Value(answer).integer());
                                        Dbg_Traza(std::string(kProc) + std::string(embed) + "LOC:Id_Contrato_En_Periodo: " +
                                                  std::to_string(f.Id_Contrato_En_Periodo));
                                        return f.Id_Contrato_En_Periodo != 0;
                                    });
    if (asked.failed) return server_failed("si el cliente ya tiene el producto " + asked.product + " en el período");
    const std::string& product = asked.product;
    if (f.Id_Contrato_En_Periodo == 0) return pass();
    return ask("ATENCIÓN: Ya posee un contrato (Cód: " + std::to_string(f.Id_Contrato_En_Periodo) + ") " +
               " que contiene el producto: " + product + " en el periodo deseado." + " ¿Igual desea cargar este contrato?");
}

// Works like same_product_in_period but for new contracts only, and keeps the answer as text of at
// most 20 characters. The text counts as a contract when its number isn't 0; "0" is the starting
// value and means none.
Finding similar_contract(ContractForm& f) {
    f.Id_Contrato_Personalizada = "0";
    if (!f.adding()) return pass();
    const TypeRow type = contract_type();
    if (!type.read) return type_unreadable();
    const Asked asked = ask_in_turn(f, "CFJU_Contratos_Validar", "Validar_Contratos_Personalizada_Producto. ", {},
                                    products_to_check(f, type.single_product), [&](const std::string& answer) {
                                        f.Id_Contrato_Personalizada = std::string(rt::clip(rt::first_chars(answer, 20)));
                                        return rt::Value(f.Id_Contrato_Personalizada).integer() != 0;
                                    });
    if (asked.failed) return server_failed("si el cliente ya tiene un contrato similar");
    Dbg_Traza(std::string(kProc) + "TakeCompleted(810 Validacion_Personalizada). LOC:Id_Contrato_Personalizada: " +
              f.Id_Contrato_Personalizada);
    if (rt::Value(f.Id_Contrato_Personalizada).integer() == 0) return pass();
    return ask("ATENCIÓN: Ya posee un contrato (Cód: " + f.Id_Contrato_Personalizada + ") " +
               " que cumple una condicion similar. " + " ¿Igual desea cargar este contrato?");
}

Finding fixed_price_until(ContractForm&) {
    // An empty date takes the contract's FECHA_ALTA_D at midnight; one already given stays as it
    // is.
    if (CONT.FECHA_PRECIO_FIJO_HASTA_D == 0) {
        CONT.FECHA_PRECIO_FIJO_HASTA_D = rt::Date(CONT.FECHA_ALTA_D);
        CONT.FECHA_PRECIO_FIJO_HASTA_T = kMidnight;
    }
    return pass();
}

Finding group(ContractForm&) {
    return CONT_TIPOS_SUBGRUPOS_VALIDAR(CONT.ID_GRUPO_CONT, CONT.ID_SUBGRUPO_CONT) == 0 ? pass() : quiet();
}

// Instead of a message this finding carries the extra fields' button, for show_finding to act on.
Finding extra_fields(ContractForm& f) {
    if (XCAMPOS_VALIDAR(f.request) == 0) return pass();
    return Finding{Finding::Post, {}, {}, rt::Icon::None, {}, f.extra_fields_button};
}

// A blank description takes the type's. If the type has none either, it stays blank and the step
// still passes.
Finding description(ContractForm&) {
    if (!CONT.DESCRIPCION.is_blank()) return pass();
    const TypeRow type = contract_type();
    if (!type.read) return type_unreadable();
    CONT.DESCRIPCION = type.description;
    return pass();
}

Finding system_record(ContractForm& f) {
    if (f.request != 3 || CONT.FLAG_SISTEMA == 0) return pass();
    return refuse("No es permitida la operación deseada por ser un registro de sistema.", "Operación restringida",
                  rt::Icon::Exclamation);
}

// A value into a line: its column when the list shows one, and the stored line it is written as.
void put(SINV::InvoiceClass& lines, SINV::Row& row, const datos::Field& field, const rt::Value& value) {
    // The record holds values in the order of stored_fields, whose entries are positions in the
    // table's buffer. If those entries were 0, 3, 5, the field at buffer position 3 would go to
    // record[1]. Both places must be written, or the list and the stored line would disagree.
    lines.Set(row, field, value);
    const datos::TableDef* table = lines.ChildTable();
    if (!table) return;
    const std::vector<int>& stored = table->stored_fields();
    const int index = table->buffer().index_of(field);
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (stored[i] != index) continue;
        // A line just added by single_line may have a record too short for the index, so it is
        // widened first.
        if (row.record.size() < stored.size()) row.record.resize(stored.size());
        row.record[i] = value;
    }
}

// Carries the tab's product, room, note and price into the first line, making one if there is
// none, with quantity, instalments and item number 1. It has to run before sales_right, which
// reads the product from the lines and not from the tab.
Finding single_line(ContractForm& f) {
    if (!f.adding_or_changing() || !f.lines) return pass();
    const TypeRow type = contract_type();
    if (!type.read) return type_unreadable();
    if (!type.single_product) return pass();
    SINV::InvoiceClass& lines = *f.lines;
    if (lines.Q.empty()) lines.Q.emplace_back();
    SINV::Row& row = lines.Q.front();
    const std::pair<const datos::Field*, rt::Value> values[] = {
        {&CONTP.ID_CONTRATO, rt::Value(static_cast<long long>(CONT.ID_CONTRATO))},
        {&CONTP.ITEM, rt::Value(1LL)},
        {&CONTP.ID_PRODUCTO, rt::Value(std::string(rt::clip(f.ID_PRODUCTO)))},
        {&CONTP.ID_PROD_FAMILIA_SALA, rt::Value(static_cast<long long>(f.ID_PROD_FAMILIA_SALA))},
        {&CONTP.OBSERVA_FACT, rt::Value(f.OBSERVA_FACT)},
        {&CONTP.FLAG_FACTURABLE, rt::Value(1LL)},
        {&CONTP.PRECIO, rt::Value(f.PRECIO_DIGITADO)},
        {&CONTP.PRECIO_FORMULA, rt::Value(std::string())},
        {&CONTP.CANT_CUOTAS, rt::Value(1LL)},
        {&CONTP.CANT_INCLUD, rt::Value(rt::Decimal(1))},
        {&CONTP.CANTIDAD, rt::Value(rt::Decimal(1))},
    };
    for (const auto& [field, value] : values) put(lines, row, *field, value);
    // Called once, after all the fields are in place, so that the listener doesn't see a
    // half-filled line.
    if (f.lines_changed) f.lines_changed();
    return pass();
}

// The result is 0 both for no rows and for a failed statement, so callers must look at ran before
// trusting it.
long long count_of(std::string_view sql, const db::Params& params, bool& ran) {
    ran = XRESP(sql, params) == 0;
    return ran ? rt::Value(std::string(rt::clip(XR.COL1.get().text()))).integer() : 0;
}

std::string product_description(const std::string& code) {
    try {
        const db::Row r = db::thread_connection().first_row(
            "SELECT DESCRIPCION_DETALLADA FROM Productos WHERE ID_PRODUCTO = ?", {code});
        return r.empty() ? std::string() : std::string(rt::clip(r[0].text()));
    } catch (const std::exception&) {
        // The description only dresses the refusal, which also shows the code, so a failure here
        // is dropped and the text left empty.
        rt::clear_error();
        return {};
    }
}

// A family with no users listed in Prod_Familias_Usuarios is open to all. Once it has some, the
// current user needs a row there with Flag_Ventas set: with three users listed and no such row for
// this one, restricted is 3, mine is 0 and the product is refused. The first refused or unreadable
// product ends the step.
Finding sales_right(ContractForm& f) {
    if (!f.adding_or_changing() || !f.lines || f.current_user == datos::kUnrestrictedUser) return pass();
    static constexpr std::string_view sql =
        "SELECT COUNT(*) FROM Productos P, Prod_Familias_Usuarios U  WHERE U.Id_Familia = P.Id_Familia  AND "
        "P.Id_Producto = ?";
    for (const SINV::Row& row : f.lines->Q) {
        const std::string code = product_of(f, row);
        bool ran = false;
        const long long restricted = count_of(sql, {code}, ran);
        if (!ran) return server_failed("si el usuario está habilitado para el producto " + code);
        if (restricted == 0) continue;
        // The parameters follow the order of the question marks, the product first and the user
        // from the added condition second.
        const long long mine = count_of(std::string(sql) + " AND ISNULL(U.Flag_Ventas,0) <> 0  AND U.Id_Usuario = ?",
                                        {code, std::int64_t{f.current_user}}, ran);
        if (!ran) return server_failed("si el usuario está habilitado para el producto " + code);
        if (mine > 0) continue;
        return refuse(T("El usuario actual no está habilitado para el producto:||") + product_description(code) + " - " +
                          code,
                      "Validación", rt::Icon::Exclamation);
    }
    return pass();
}

Finding debt(ContractForm& f) { return client_debt_allows(f) ? pass() : quiet(); }

Finding connection_settings(ContractForm&) {
    core::DirtyRead();
    core::LockTimeOut();
    return pass();
}

// An empty end means an open period and passes, and so does an end equal to the start. A refusal
// names the control that should take the focus.
Finding period(ContractForm& f) {
    const rt::Date to = CONT.FECHA_HASTA_D;
    if (to == 0 || to >= rt::Date(CONT.FECHA_DESDE_D)) return pass();
    return refuse("La fecha hasta no puede menor que la fecha desde.", "Error", rt::Icon::Exclamation,
                  f.period_from_control);
}

Finding end_date(ContractForm& f) {
    const rt::Date end = CONT.FECHA_BAJA_D;
    if (end == 0 || end >= rt::Date(CONT.FECHA_ALTA_D)) return pass();
    return refuse("La fecha de baja no puede menor que la fecha de alta.", "Error", rt::Icon::Exclamation,
                  f.start_date_control);
}

std::string dmy(rt::Date d) {
    const rt::Ymd y = rt::ymd_of(d);
    char out[16];
    std::snprintf(out, sizeof out, "%02d/%02d/%04d", y.day, y.month, y.year);
    return out;
}

// Compares the total with the amount last kept in the contract. With 1500.00 kept and a total of
// 1650.00 the person is asked: Yes keeps the new amount, No goes on with the old one, and Cancel
// stops the chain. With no amount kept yet, the total is stored without asking.
Finding final_amount(ContractForm& f) {
    // A delete works out no totals: its 0 would be asked about and could refuse the delete.
    if (f.request == 3) return pass();
    // Rounded to cents before comparing, otherwise a total of 100.004 would be asked about against
    // a kept 100.00.
    const rt::Decimal total = f.TOTALCONDESC.rounded(2);
    const auto store = [&] {
        // Date, time and amount change together, since the question quotes the amount with its
        // date. They go into the contract's buffer, not to the table.
        CONT.ULT_FECHA_IF_D = rt::today();
        CONT.ULT_FECHA_IF_T = rt::clock();
        CONT.ULT_IMP_FINAL = total;
    };
    const rt::Decimal last = CONT.ULT_IMP_FINAL;
    if (last.is_zero()) {
        store();
        return pass();
    }
    if (last == total) return pass();
    const std::string question = "El importe final del contrato ( " + total.to_string() + " ) difiere del último " +
                                 "cálculado ( " + last.rounded(2).to_string() + " del " + dmy(CONT.ULT_FECHA_IF_D) +
                                 " ).||" +
                                 "Este importe es almacenado con fines estadísticos al momento de generar las "
                                 "facturaciones por lotes.||" +
                                 "¿Desea actualizar la información?";
    const int answer = rt::message(question, "Diferencia de importes", rt::Icon::Question,
                                   rt::kButtonYes | rt::kButtonNo | rt::kButtonCancel, rt::kButtonNo);
    if (answer == rt::kButtonCancel) return quiet();
    if (answer == rt::kButtonYes) store();
    return pass();
}

}  // namespace

const std::vector<ContractCheck>& contract_checks() {
    // The position in the list decides when a step runs; the number is what run_checks reports for
    // the step that stopped. Keep the two in step, and keep step 16 after the server checks and
    // before the sales right.
    static const std::vector<ContractCheck> checks = {
        {1, "card or CBU number", card},
        {2, "right to the contract type", type_right},
        {3, "rooms of the lines", null_rooms},
        {4, "number of timetables", timetable_count},
        {5, "programmed end", programmed_end},
        {6, "age for the activity", age},
        {7, "trace of the family", trace_family},
        {8, "quota of the activity", quota},
        {9, "same product in the period", same_product_in_period},
        {10, "similar contract", similar_contract},
        {11, "fixed price until", fixed_price_until},
        {12, "group and sub-group", group},
        {13, "extra fields", extra_fields},
        {14, "description", description},
        {15, "system record deleted", system_record},
        {16, "single line of a single-product type", single_line},
        {17, "sales right on the products", sales_right},
        {18, "client debt", debt},
        {19, "connection settings", connection_settings},
        {20, "period", period},
        {21, "end date", end_date},
        {22, "final amount", final_amount},
    };
    return checks;
}

ContractCheckOutcome run_checks(ContractForm& form) {
    // Ends the run in its destructor, so the kept type is dropped on each way out, an exception
    // included.
    struct Run {
        Run() { t_in_run = true; }
        ~Run() {
            t_in_run = false;
            t_type_of_run.reset();
        }
    } run;
    // The first step whose finding isn't accepted ends the chain, and its number goes into the
    // outcome. Values that earlier steps put into the buffer or the lines stay there.
    for (const ContractCheck& step : contract_checks())
        if (!core::show_finding(step.run(form), form.window)) return {5, step.number};
    return {};
}

// Works out what the client owes on vouchers past the days of grace, and lets a debtor through
// only if a supervisor authorises it. GLO.TRANSERRORCODE ends as 1 on a refusal and 0 otherwise.
// It passes at once unless a contract is being added for a known client and the days of grace
// aren't 0.
bool client_debt_allows(ContractForm& form) {
    GLO.TRANSERRORCODE = 0;
    if (!form.adding() || CONT.ID_CLIENTE == 0) return true;
    const long long grace = XPARAM.Get("Val_Deuda_Dias_Grac").integer();
    if (grace == 0) return true;
    const bool grouped = XPARAM.Get("Cli_Ref_CtaCte_Agrup").integer() != 0;
    // The grouped form adds the debt of the reference client: for client 20 with reference 7, the
    // vouchers of both 20 and 7 count.
    std::string sql =
        grouped ? "SELECT ISNULL(SUM(K.SALDO * C.COTIZACION),0) FROM CLIENTES_CTACTE K, CBTES C, CLIENTES X WHERE "
                  "K.ID_TRANS = C.ID_TRANS AND C.ID_ESTADO_CBTE NOT IN (0,3) AND X.ID_CLIENTE = ? AND (C.ID_CLIENTE = "
                  "X.ID_CLIENTE  OR C.ID_CLIENTE = X.ID_CLIENTE_REF) "
                : "SELECT ISNULL(SUM(K.SALDO * C.COTIZACION),0) FROM CLIENTES_CTACTE K, CBTES C  WHERE K.ID_TRANS = "
                  "C.ID_TRANS AND C.ID_ESTADO_CBTE NOT IN (0,3) AND C.ID_CLIENTE = ?";
    const rt::Date from = date_parameter("Val_Deuda_Desde");
    if (from != 0) sql += " AND C.FECHA >= ?";
    // The date is bound only when its condition was added, so the parameters match the question
    // marks in number and order.
    const db::Params params = from != 0 ? db::Params{std::int64_t{CONT.ID_CLIENTE}, db::DateParam{from}}
                                        : db::Params{std::int64_t{CONT.ID_CLIENTE}};
    // With 30 days of grace, a voucher counts once it is 30 days old. The value can be joined into
    // the text because it is an integer.
    sql += " AND C.FECHA <= getdate() - " + std::to_string(grace);
    const auto refused = [] {
        GLO.TRANSERRORCODE = 1;
        return false;
    };
    // A debt that can't be read refuses the contract instead of letting it through, and so does an
    // answer that isn't a number.
    if (XRESP(sql, params) != 0) {
        rt::message("No se pudo verificar la deuda del cliente.|" + failure_reason(), "Error", rt::Icon::Stop);
        return refused();
    }
    const std::optional<rt::Decimal> owed = rt::Decimal::parse(std::string(rt::clip(XR.COL1.get().text())));
    if (!owed) {
        rt::message("No se pudo verificar la deuda del cliente.", "Error", rt::Icon::Stop);
        return refused();
    }
    // A zero balance or one in the client's favour passes without a message.
    if (*owed <= rt::Decimal(0)) return true;
    std::string name;
    try {
        const db::Row r = db::thread_connection().first_row("SELECT RAZON_SOCIAL FROM Clientes WHERE ID_CLIENTE = ?",
                                                            {std::int64_t{CONT.ID_CLIENTE}});
        if (!r.empty()) name = std::string(rt::clip(r[0].text()));
    } catch (const std::exception&) {
        // The name serves the message alone, so a failure to read it leaves it blank and the debt
        // is still told with the client's code.
        rt::clear_error();
    }
    rt::message(T("¡ El cliente ") + name + T(" código: ") + std::to_string(CONT.ID_CLIENTE) + T(" tiene una deuda de ") +
                    rt::format(rt::Value(owed->rounded(2)), "@n10.2") + " !",
                "Atención", rt::Icon::Stop);
    if (supervisor_authorises(kDebtRight)) return true;
    rt::message("Acceso Denegado", "Error", rt::Icon::Stop);
    return refused();
}

bool supervisor_authorises(std::int32_t right) { return Security_.Authorize(right) != 0; }

}  // namespace contracts
