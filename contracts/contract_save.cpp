/*
 * Carries out the parts of a contract's save that surround the writing of its header and lines.
 * The form's rows and the CONT buffer are settled first; then come the dependent deletes or the
 * quota check before the header, the additional data after it, and the timetables and appointments
 * after the lines. The writing steps return 0 to go on, or report the failure through TRANS_ERROR
 * and return another code. They share CONT and the ContractForm, where messages wait until the
 * commit is done. Request 3 deletes the contract, while 1 and 2 write it. Deleting a programme
 * stands apart and opens its own transaction.
 */
#include "contracts/contract_save.h"
#include "contracts/save_support.h"

#include <nlohmann/json.hpp>

#include <string>

#include "core/services/parameters.h"
#include "core/services/trace.h"
#include "outside/datos/client_services.h"
#include "outside/datos/globals.h"
#include "outside/datos/sql_odbc.h"
#include "outside/datos/tables/contracts.h"
#include "outside/datos/transactions.h"
#include "outside/datos/xresp.h"
#include "outside/kits/invoice.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"

namespace contracts {

namespace {

constexpr std::string_view kProc = "APP: MOLTRA.APP. Proc: Contratos:Ficha. Embed: ";


// A failing write of the save: its text for the family's box, and a code that is never 0.
int failed(std::string_view what) {
    // TRANS_ERROR takes one byte, so a larger code is held at 255; a plain cast would turn 256
    // into 0, which means no failure. A code of 1205 is passed as 255 and returned whole.
    const int code = rt::error_code() != rt::kNoError ? rt::error_code() : 1;
    TRANS_ERROR(static_cast<std::uint8_t>(code > 255 ? 255 : code), std::string(what) + "|" + failure_reason());
    return code;
}

// The statement's result becomes the save's convention: 0, or the code from failed() once the
// failure has been reported.
int run(std::string_view sql, const db::Params& params, std::string_view what) {
    return SQL_.EXEC(sql, params) == 0 ? 0 : failed(what);
}


std::int64_t contract_id() { return CONT.ID_CONTRATO; }

// The first column of the first row, or nothing; false when the statement failed. XR2, so that
// the answer record of the appointment runs (XR) is not disturbed.
bool first_value(std::string_view sql, const db::Params& params, std::string& value) {
    // Emptied first, so a caller never sees the value of an earlier query when the statement
    // fails.
    value.clear();
    if (XRESP2(sql, params) != 0) return false;
    value = std::string(rt::clip(XR2.COL1.get().text()));
    return true;
}

// The item of the line the timetables belong to: the single line of an activity, else the first.
std::int64_t timetable_item(const ContractForm& f) {
    // Falls back to 1 when there are no lines or the first has no number. After prepare_save the
    // first row has item 1.
    if (!f.lines || f.lines->Q.empty()) return 1;
    const std::int64_t item = f.lines->Get(f.lines->Q.front(), CONTP.ITEM).integer();
    return item != 0 ? item : 1;
}

int write_timetables(ContractForm& f) {
    // With no timetables in the form the stored ones are left as they are; otherwise they are all
    // deleted and written again.
    if (f.timetables.empty()) return 0;
    if (const int rc = run("DELETE CONTRATOS_PROD_HORARIOS WHERE ID_CONTRATO = ?", {contract_id()},
                           "No se pudieron borrar los horarios del contrato.");
        rc != 0)
        return rc;
    const std::int64_t item = timetable_item(f);
    // The rows' own ids, read while the save holds the turn, so that none is taken twice.
    std::string highest;
    if (!first_value("SELECT MAX(Id_Contrato_Prod_Horario) FROM Contratos_Prod_Horarios", {}, highest))
        return failed("No se pudieron numerar los horarios del contrato.");
    // The numbering goes on from the highest id of the whole table: after 250, three timetables
    // get 251, 252 and 253. An empty table gives a blank, which counts as 0, and the first id is
    // 1.
    std::int64_t next = rt::Value(highest).integer();
    for (const ContractTimetable& t : f.timetables)
        if (const int rc = run("INSERT INTO Contratos_Prod_Horarios (Id_Contrato_Prod_Horario, Item, "
                               "Id_Prod_Familia_Horario, Id_Contrato) VALUES (?, ?, ?, ?)",
                               {++next, item, std::int64_t{t.ID_PROD_FAMILIA_HORARIO}, contract_id()},
                               "No se pudo grabar el horario " + std::to_string(t.ID_PROD_FAMILIA_HORARIO) +
                                   " del contrato.");
            rc != 0)
            return rc;
    return 0;
}

std::string appointments_request(const ContractForm& f, const std::string& resource) {
    // The ordered kind keeps the keys in the order they are added here; the plain json type would
    // sort them by name. Numbers are sent as text too.
    nlohmann::ordered_json j;
    j["FlagUsarTrans"] = "0";
    j["ModoDebug"] = "0";
    j["Id_Usuario"] = std::to_string(f.current_user);
    j["Id_Recurso"] = resource;
    j["Fecha_Desde"] = eight_digits(CONT.FECHA_DESDE_D);
    j["Fecha_Hasta"] = eight_digits(CONT.FECHA_HASTA_D);
    j["Id_Contrato"] = std::to_string(CONT.ID_CONTRATO);
    return j.dump();
}

// Calls the server's procedure once for each timetable that has a resource. The query below finds
// resources through the rows write_timetables has just stored, so that step has to come first.
int write_appointments(ContractForm& f) {
    const std::string setting(rt::clip(XPARAM.Get("Generar_CRM_Turnos").text()));
    if (setting.empty() || rt::Value(setting).real() == 0 || f.timetables.empty()) return 0;
    std::string found;
    if (!first_value("SELECT TOP 1 Id_Contrato_Prod_Horario FROM Contratos_Prod_Horarios H, Prod_Familias_Hor_Recursos R "
                     " WHERE H.Id_Prod_Familia_Horario = R.Id_Prod_Familia_Horario AND R.Activo = 1 AND H.Id_Contrato = ?",
                     {contract_id()}, found))
        return failed("No se pudieron leer los recursos de los horarios del contrato.");
    // Nothing is generated when no timetable has an active resource or when the contract has no
    // end date, since the request needs both ends of the period.
    if (rt::Value(found).integer() == 0 || CONT.FECHA_HASTA_D == 0) return 0;
    for (const ContractTimetable& t : f.timetables) {
        std::string resource;
        if (!first_value("SELECT TOP 1 Id_Recurso FROM Prod_Familias_Hor_Recursos WHERE Id_Prod_Familia_Horario = ?",
                         {std::int64_t{t.ID_PROD_FAMILIA_HORARIO}}, resource))
            return failed("No se pudo leer el recurso del horario " + std::to_string(t.ID_PROD_FAMILIA_HORARIO) + ".");
        if (rt::Value(resource).integer() == 0) continue;
        GLO.QUERY = appointments_request(f, resource);
        if (XRESP_ROWSET("EXEC [dbo].[CPJ_Turnos_Generar] ?", {std::string(rt::clip(GLO.QUERY.get()))}) != 0)
            return failed("No se pudieron generar los turnos del contrato.");
        // The first column of the answer is the procedure's result, with 0 for success. A blank is
        // tested separately because as a number it would also read as 0 and pass for success.
        if (rt::Value(std::string(rt::clip(XR.COL1.get().text()))).integer() != 0 ||
            rt::clip(XR.COL1.get().text()).empty()) {
            // Makes the procedure's own text the current error before failed() reads the error
            // code and the reason.
            rt::set_error(1, {}, std::string(rt::clip(XR.COL2.get().text())));
            return failed("No se pudieron generar los turnos del contrato.");
        }
        // Kept and not shown at once, because a later step can still fail the save; after_commit
        // shows it.
        f.pending_messages.emplace_back("Proceso finalizado con éxito");
    }
    return 0;
}

}  // namespace

// Runs before the writes and changes only what is in memory.
bool prepare_save(ContractForm& f) {
    if (f.lines) {
        int item = 0;
        for (SINV::Row& row : f.lines->Q) {
            // The rows take the contract's present id and are numbered without gaps in queue
            // order: if the second of three lines was removed, the other two become 1 and 2.
            f.lines->Set(row, CONTP.ID_CONTRATO, rt::Value(static_cast<long long>(CONT.ID_CONTRATO)));
            f.lines->Set(row, CONTP.ITEM, rt::Value(++item));
        }
    }
    if (CONT.FECHA_BAJA_D != 0) CONT.ACTIVO = 0;
    if (f.request == 3) f.timetables.clear();
    // Only the first user is recorded: a later change finds the field filled and leaves it.
    if (f.request == 2 && CONT.FECHA_BAJA_PROG_D != 0 && CONT.ID_USUARIO_BAJA == 0) CONT.ID_USUARIO_BAJA = f.current_user;
    // Messages left by an earlier attempt that did not finish must not appear after this one.
    f.pending_messages.clear();
    return true;
}

int write_before_header(ContractForm& f, int request) {
    if (request == 3) {
        static constexpr std::pair<std::string_view, std::string_view> kDependents[] = {
            {"DELETE Clientes_Hist WHERE Id_Contrato = ?", "No se pudo borrar la historia del contrato."},
            {"DELETE Contratos_Prod_Horarios WHERE Id_Contrato = ?", "No se pudieron borrar los horarios del contrato."},
            {"DELETE Contratos_Prod WHERE Id_Contrato = ?", "No se pudieron borrar los productos del contrato."},
            {"DELETE CRM_Turnos WHERE Id_Contrato = ?", "No se pudieron borrar los turnos del contrato."},
        };
        // The dependent rows go before the header they refer to, and the first delete that fails
        // ends the step with its code.
        for (const auto& [sql, what] : kDependents)
            if (const int rc = run(sql, {contract_id()}, what); rc != 0) return rc;
        return 0;
    }
    // Read again now that the save has the turn: a place taken since the check is not given twice.
    if (f.quota_refused && f.quota_refused()) {
        TRANS_ERROR(1, "Verifique el cupo disponible para la actividad seleccionada");
        return 1;
    }
    return 0;
}

// Runs once the header is written and passes the request on, so the additional data follow the
// same operation as the contract.
int write_after_header(ContractForm&, int request) {
    if (XCAMPOS_GUARDAR(request, "CONTRATO", CONT.ID_CONTRATO) != 0)
        return failed("No se pudieron grabar los datos adicionales del contrato.");
    return 0;
}

// Timetables before appointments, because the second step reads the rows the first one stores.
int write_after_lines(ContractForm& f, int request) {
    if (request != 1 && request != 2) return 0;
    if (const int rc = write_timetables(f); rc != 0) return rc;
    return write_appointments(f);
}

void after_commit(ContractForm& f, int) {
    if (f.adding()) {
        // load_lines picks this id up to place the browse on the new contract, and then sets it
        // back to 0.
        GLO.ID_CONTRATO = CONT.ID_CONTRATO;
        Dbg_Traza(std::string(kProc) + "TakeCompleted. Glo:Id_Contrato = " + std::to_string(GLO.ID_CONTRATO.get()) +
                  "    Cont:Id_Contrato = " + std::to_string(CONT.ID_CONTRATO));
    }
    for (const std::string& m : f.pending_messages) rt::message(m, "Fin Proceso");
    f.pending_messages.clear();
}

bool delete_programme(std::int32_t id_cpp) {
    const auto refuse = [](std::string_view what) {
        rt::message(std::string(what) + "|" + failure_reason(), "Error", rt::Icon::Stop);
        return false;
    };
    if (TRANS_ABRIR() != 0) return refuse("No se pudo anular el horario seleccionado.");
    // The timetables of the programme go first, then the programme itself; if the first delete
    // fails the second is not tried.
    const bool ok = SQL_.EXEC("DELETE Contratos_Prod_Programas_Hor WHERE Id_cpp = ?", {std::int64_t{id_cpp}}) == 0 &&
                    SQL_.EXEC("DELETE Contratos_Prod_Programas WHERE Id_cpp = ?", {std::int64_t{id_cpp}}) == 0;
    // Taken before the transaction is closed, since closing it can change the current error.
    const std::string reason = ok ? std::string() : failure_reason();
    // Closing can fail after both deletes have worked; the reason is then read afresh, while a
    // failed delete tells the one kept above.
    if (TRANS_CERRAR(static_cast<std::uint8_t>(ok ? 0 : 1)) != 0 || !ok) {
        rt::message("No se pudo anular el horario seleccionado.|" + (ok ? failure_reason() : reason), "Error", rt::Icon::Stop);
        return false;
    }
    return true;
}

}  // namespace contracts
