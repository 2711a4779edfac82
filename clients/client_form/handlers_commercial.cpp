/*
 * Writes the client's tax id into its vouchers, turns rows of the tax register into perceptions,
 * and serves the account, card and timetable controls. The voucher update passes a series of
 * checks before it opens a transaction, and turns any later failure into -1 and a message. The
 * register reader fills the shared CLIRET and CBTRETT buffers and calls back for each accepted
 * row, so it needs no knowledge of the form. The button handlers commit the screen first, so that
 * they work on what the user has just typed.
 */
#include "clients/client_form/handlers_commercial.h"

#include <string>

#include "clients/client_form/handler_support.h"
#include "clients/client_form/routines.h"
#include "clients/placeholders.h"
#include "core/services/zorvo_file.h"
#include "outside/datos/client_services.h"
#include "outside/datos/globals.h"
#include "outside/datos/service_errors.h"
#include "outside/datos/tables/client_children.h"
#include "outside/datos/tables/clients.h"
#include "outside/datos/tables/crm.h"
#include "outside/datos/tables/fiscal.h"
#include "outside/datos/transactions.h"
#include "outside/db/connection.h"
#include "outside/ledrano/account_pickers.h"
#include "outside/ledrano/accounts.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"
#include "treasury/card_numbers.h"

namespace clients::client_form {

long long update_vouchers_cuit(bool view_only) {
    const std::string cuit(rt::clip(std::string_view(CLI.CUIT)));
    // These two cases end without a message, while the refusals further down each show one.
    if (view_only || rt::Value(cuit).real() <= 0) return -1;
    // The tax id passes only when the validator hands back exactly the text it was given.
    if (CUIT_VALIDAR(cuit) != cuit) {
        rt::message("Nro de cuit incorrecto.", "ATENCION", rt::Icon::Stop);
        return -1;
    }
    const std::int32_t client = CLI.ID_CLIENTE;
    // Client numbers up to 1 are refused, so 2 is the lowest whose vouchers can be rewritten.
    if (client <= 1) {
        rt::message("Nro de cliente incorrecto", "ATENCION", rt::Icon::Stop);
        return -1;
    }
    // Rewriting vouchers changes the client: only for a user who may change clients of its kind.
    if (CLIENTES_TIPOS_VERIFICAR_USU(CLI.ID_TIPO_CLI, "C") != 0) {
        rt::message("No tiene permisos para esta operación con este tipo de cliente / categoría.", "Error",
                    rt::Icon::Exclamation);
        return -1;
    }
    // -1 stands for failure until the update returns its count. A client without vouchers gives 0,
    // which is a success and is told as 0 updated.
    long long changed = -1;
    std::string why;
    // When the transaction does not open, the update and the close are both skipped.
    if (TRANS_ABRIR() != 0) {
        why = rt::error_state().file_text;
    } else {
        try {
            changed = db::thread_connection().execute("UPDATE Cbtes SET CUIT = ? WHERE ID_CLIENTE = ?",
                                                      {cuit, std::int64_t{client}});
        } catch (const std::exception& e) {
            datos::set_db_error(e, "Cbtes");
            // The text is kept now, before the transaction is closed, so that an error from
            // closing cannot take its place.
            why = rt::error_state().file_text;
        }
        // The argument says whether the work failed. If 12 vouchers were changed but the close
        // fails, the result becomes -1 and the close gives the reason; if the update had already
        // failed, its own reason stays.
        if (TRANS_CERRAR(changed < 0 ? 1 : 0) != 0 && changed >= 0) {
            changed = -1;
            why = rt::error_state().file_text;
        }
    }
    if (changed < 0) {
        rt::message("No se actualizó el Nro. de Cuit en los comprobantes.|" + why, "Error", rt::Icon::Stop);
        return -1;
    }
    rt::message("Proceso finalizado|Comprobantes actualizados: " + std::to_string(changed), "Fin Proceso");
    return changed;
}

// The perception types table must be open before the call: this function fetches from it but opens
// and closes only the register.
int perceptions_from_register(const std::function<void()>& put) {
    core::ZorvoFile reader;
    reader.FileMgr = &Access_AR_PADRON_IIBB;
    reader.Open();
    if (reader.Query("CUIT = ?", {std::string(rt::clip(std::string_view(CLI.CUIT)))}) != 0)
        rt::message("Error en el filtro");
    int handed = 0;
    while (reader.Next() == 0) {
        // Cleared for each register row, so no value of the previous perception is carried into
        // the next.
        CLIRET.clear();
        CLIRET.ID_CLIENTE = static_cast<std::int32_t>(CLI.ID_CLIENTE);
        CLIRET.ID_TIPO_RETEN = std::string_view(PADIIBB.ID_TIPO_RETEN);
        CLIRET.PORC = PADIIBB.ALICUOTA.value();
        CLIRET.COEF = PADIIBB.COEFICIENTE.value();
        CBTRETT.clear();
        CBTRETT.ID_TIPO_RETEN = std::string_view(PADIIBB.ID_TIPO_RETEN);
        // Codes that are no perception, or no type at all, are left out.
        if (Access_CBTES_RETEN_TIPOS.TryFetch(CBTRETT_PORCODIGO) != rt::kNoError || !rt::same(CBTRETT.TIPO, "P"))
            continue;
        // `put` has to use CLIRET and CBTRETT during the call, because the next row overwrites
        // both. The count is of calls made, whatever `put` does with the row.
        put();
        ++handed;
    }
    reader.Close();
    return handed;
}

namespace {

int vouchers_cuit(ClientForm& f) {
    commit(f);
    update_vouchers_cuit(f.view_only_request());
    return 0;
}

// The ledger account beside its field: CTACONT's (or CTACONT2's) buffer as it stands today.
int sales_account(ClientForm& f) {
    CTACONT_BUSCARID(CLI.ID_ALIAS_CTA_CONT_VENTA, rt::today());
    redisplay(f);
    return 0;
}

int foreign_account(ClientForm& f) {
    CTACONT2_BUSCARID(CLI.ID_ALIAS_CTA_CONT_VENTA_DOL, rt::today());
    redisplay(f);
    return 0;
}

// picked() takes a plain function without arguments, so this wrapper supplies the chart, read from
// CTACONT2 at the moment the picker opens.
void pick_chart2() { PLAN_CTAS_CTAS_CONT2_ELEGIR(CTACONT2.ID_PLAN_CTAS); }

int sales_account_button(ClientForm& f) {
    commit(f);
    const bool chosen = picked(f, PLAN_CTAS_CTAS_CONT_ELEGIR);
    f.Reset();
    // The client keeps the account as text, so a picked alias of 120 is stored as "120".
    if (chosen) CLI.ID_ALIAS_CTA_CONT_VENTA = std::to_string(std::int32_t{CTACONT.ID_ALIAS});
    // Run even when nothing was picked: the lookup goes back to the alias the client holds,
    // whatever row the picker was on.
    return sales_account(f);
}

int foreign_account_button(ClientForm& f) {
    commit(f);
    const bool chosen = picked(f, pick_chart2);
    f.Reset();
    if (chosen) CLI.ID_ALIAS_CTA_CONT_VENTA_DOL = std::to_string(std::int32_t{CTACONT2.ID_ALIAS});
    return foreign_account(f);
}

int reference_data(ClientForm& f) {
    commit(f);
    copy_reference_data();
    redisplay(f);
    f.Reset(true);
    return 0;
}

int card_number(ClientForm& f) {
    commit(f);
    if (f.view_only_request()) return 0;
    const std::string edited = Tarjeta_Nro_Editar(CLI.TAR_NRO);
    // The editor returns a text in any case, so GlobalResponse decides whether it is kept.
    if (GlobalResponse != RequestCompleted) return 0;
    // Cut to 25 characters: an edited text of 30 would lose its last 5.
    CLI.TAR_NRO = std::string(rt::first_chars(edited, 25));
    redisplay(f, "?CLI:TAR_NRO");
    f.procedure_window().select(f.control("?CLI:TAR_NRO"));
    return 0;
}

// The number of Clientes_Horarios_Cob:Ficha among the form's numbered procedures.
constexpr int kTimetableForm = 5;

int add_timetable(ClientForm& f) {
    commit(f);
    // The insert form starts from an empty timetable. If it is not completed, the handler returns
    // before anything is appended to the list.
    CHC.clear();
    if (f.Run(kTimetableForm, InsertRecord) != RequestCompleted) return 0;
    append_timetable(f);
    redisplay(f);
    return 0;
}

int register_perceptions(ClientForm& f) {
    commit(f);
    // Opened here on behalf of perceptions_from_register, which looks up each row's type, and
    // closed once the whole register has been read.
    Access_CBTES_RETEN_TIPOS.Open();
    perceptions_from_register([&f] { put_perception(f); });
    Access_CBTES_RETEN_TIPOS.Close();
    redisplay(f);
    f.procedure_window().select(f.control("?CHILDLIST:3"));
    return 0;
}

using rt::event::Accepted;
// Registers the handlers while static objects are initialised; the constant itself is never read.
[[maybe_unused]] const bool registered = add_handlers({
    {"?BUTTON1", Accepted, vouchers_cuit},
    {"?CLI:ID_ALIAS_CTA_CONT_VENTA", Accepted, sales_account},
    {"?ELEGIRCTA", Accepted, sales_account_button},
    {"?CLI:ID_ALIAS_CTA_CONT_VENTA_DOL", Accepted, foreign_account},
    {"?BUTTON58", Accepted, foreign_account_button},
    {"?COPIARDATOS", Accepted, reference_data},
    {"?EDITARTARJETA", Accepted, card_number},
    {"?AGRHOR", Accepted, add_timetable},
    {"?AGRPERCEP", Accepted, register_perceptions},
});

}  // namespace

}  // namespace clients::client_form
