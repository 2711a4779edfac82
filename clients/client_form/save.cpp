/*
 * Carries a client's save through four stages meant to run in order: the row is made ready, a new
 * client is numbered, the writes that go with the row are done, and the follow-ups come after the
 * commit. The stages share the CLI buffer, and what changed is found by comparing it with the
 * opening copy in SaveInput. Inside the transaction a failure is returned to the caller with its
 * text left through TRANS_ERROR. After the commit a failed statement is shown and the remaining
 * steps go on.
 */
#include "clients/client_form/save.h"

#include <string>
#include <vector>

#include "clients/placeholders.h"
#include "contracts/client_contracts.h"
#include "clients/client_form/form.h"
#include "core/services/parameters.h"
#include "core/services/trace.h"
#include "core/startup/startup.h"
#include "outside/datos/client_services.h"
#include "outside/datos/file_manager.h"
#include "outside/datos/globals.h"
#include "outside/datos/sql_odbc.h"
#include "outside/datos/tables/clients.h"
#include "outside/datos/tables/reference.h"
#include "outside/datos/tables/second_sets.h"
#include "outside/datos/transactions.h"
#include "outside/datos/xresp.h"
#include "outside/kits/security.h"
#include "outside/runtime/date_time.h"
#include "outside/runtime/display.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"
#include "outside/runtime/thread.h"

namespace clients::client_form {

namespace {

// Time 0 means that no time was given, as the tests in prepare_row show, so midnight needs a value
// of its own.
constexpr rt::Time kMidnight = 1;
constexpr std::string_view kStep6800 = "APP: MOLTRA.APP. Proc: Clientes:Ficha. Embed: TakeCompleted(6800). ";

std::string T(std::string_view text) { return Translator.Translate(text); }

double number(std::string_view parameter) { return XPARAM.Get(parameter).real(); }
// Any number other than 0 counts as set. Parameters whose 1 and 2 mean different things are read
// with number() instead.
bool set(std::string_view parameter) { return number(parameter) != 0; }
bool blank(std::string_view parameter) { return rt::clip(XPARAM.Get(parameter).text()).empty(); }

std::string trimmed(std::string_view text) { return std::string(rt::trim_left(rt::clip(text))); }

// Yes is the default button unless the caller passes another, as the question about the reference
// clients does with No.
bool yes(std::string_view question, std::string_view caption, int default_button = rt::kButtonYes) {
    rt::display().beep();
    return rt::message(question, caption, rt::Icon::Question, rt::kButtonYes | rt::kButtonNo, default_button) ==
           rt::kButtonYes;
}

// What the database said of a failed statement, for the person.
std::string why() {
    // The database's own text is preferred; the general error text is used when there is none.
    const rt::ErrorState& e = rt::error_state();
    return e.file_text.empty() ? e.text : e.file_text;
}

// The description of the place the client names, read again by its code so that a look-up that
// failed earlier never leaves another place's name behind; blank when there is none.
std::string place_name(const datos::TableDef& table, const datos::Key& key, const datos::Field& description,
                       std::initializer_list<std::pair<std::string_view, const datos::Field*>> codes) {
    // The description passed in must be a field of this same buffer, because it is read after the
    // fetch has filled it.
    datos::Record& buffer = table.buffer();
    buffer.clear();
    // The names are those of the key's fields in the looked-up table, while the values come from
    // the client. A province needs two of them, its own code and the country's.
    for (const auto& [name, code] : codes) buffer.find(name)->set(code->get());
    if (table.access().TryFetch(key) != rt::kNoError) return {};
    return description.text();
}

// A description is replaced only when its code is filled in, so one typed without a code stays. A
// code that is not stored leaves the description blank.
void take_descriptions() {
    if (!CLI.ID_PROVINCIA.is_blank())
        CLI.PROVINCIA_DESCRIP = place_name(TAB_PROVINCIAS, PROV_PORID, PROV.DESCRIPCION,
                                           {{"ID_PROVINCIA", &CLI.ID_PROVINCIA}, {"ID_PAIS", &CLI.ID_PAIS}});
    if (CLI.ID_LOCALIDAD != 0)
        CLI.LOCALIDAD_DESCRIP = place_name(TAB_LOCALIDADES, LOC_PORID, LOC.DESCRIPCION, {{"ID_LOCALIDAD", &CLI.ID_LOCALIDAD}});
    if (!CLI.ID_PROVINCIA_COB.is_blank())
        CLI.PROVINCIA_COB_DESCRIP = place_name(TAB_PROVINCIAS2, TPROV2_PORID, TPROV2.DESCRIPCION,
                                               {{"ID_PROVINCIA", &CLI.ID_PROVINCIA_COB}, {"ID_PAIS", &CLI.ID_PAIS_COB}});
    if (CLI.ID_LOCALIDAD_COB != 0)
        CLI.LOCALIDAD_COB_DESCRIP =
            place_name(TAB_LOCALIDADES2, LOC2_PORID, LOC2.DESCRIPCION, {{"ID_LOCALIDAD", &CLI.ID_LOCALIDAD_COB}});
}

// "San Martín", 450 and "B" give "San Martín 450 B"; without an apartment the closing blank is
// trimmed away.
std::string address_line(std::string_view street, std::int32_t number, std::string_view apartment) {
    return trimmed(trimmed(street) + " " + std::to_string(number) + " " + trimmed(apartment));
}

void debit_dates(const SaveInput& in) {
    // The dates follow from what changed, so an added client, or a save without the opening copy,
    // is left alone.
    if (in.request != 2 || !in.opening) return;
    const Clientes_Record& was = *in.opening;
    const bool card_changed = !rt::same(CLI.ID_TARJETA, was.ID_TARJETA);
    // A new or different card on an active client starts the debit today and clears its ending, so
    // a date left from the previous card does not remain.
    if (CLI.ACTIVO != 0 && !CLI.ID_TARJETA.is_blank() && card_changed) {
        CLI.TAR_FECHA_ALTA_D = rt::today();
        CLI.TAR_FECHA_ALTA_T = kMidnight;
        CLI.TAR_FECHA_BAJA_D = 0;
        CLI.TAR_FECHA_BAJA_T = 0;
    } else if (CLI.ID_TARJETA.is_blank() && card_changed && rt::Date(CLI.TAR_FECHA_BAJA_D) == 0) {
        // The card was taken off: the debit ends today, unless an ending date is already there,
        // which is kept.
        CLI.TAR_FECHA_BAJA_D = rt::today();
        CLI.TAR_FECHA_BAJA_T = kMidnight;
    }
    // A client who stops being active loses his card here, also when it was changed in the same
    // save, since the first branch requires an active client.
    if (was.ACTIVO != 0 && CLI.ACTIVO == 0 && !CLI.ID_TARJETA.is_blank()) {
        CLI.ID_TARJETA = "";
        CLI.TAR_FECHA_BAJA_D = rt::today();
        CLI.TAR_FECHA_BAJA_T = kMidnight;
    }
}

// The columns a blank value is stored as NULL in, once the row is written.
std::vector<std::string_view> null_columns() {
    // The names are fixed literals because write_after_row joins them straight into the
    // statement's text.
    std::vector<std::string_view> columns;
    if (CLI.ID_PAIS_COB.is_blank() && CLI.ID_PROVINCIA_COB.is_blank() && CLI.ID_LOCALIDAD_COB == 0)
        columns.insert(columns.end(), {"Id_Pais_Cob", "Id_Provincia_Cob", "Id_Localidad_Cob"});
    // The previous code becomes NULL only where the installation asks for it. The collection place
    // above goes as a group: one filled code of the three keeps all of them as written.
    if (set("Cli_Cod_Ant_Null") && CLI.ID_CLIENTE_EXTERNO.is_blank()) columns.push_back("Id_Cliente_Externo");
    return columns;
}

// TRANS_ERROR takes a single byte, so 300 is reported as 255 while the caller still gets 300. A
// code of 0 becomes 1 in both places, or the failure would be read as success.
int failed(int code, std::string_view what) {
    TRANS_ERROR(static_cast<std::uint8_t>(code == 0 ? 1 : (code > 255 ? 255 : code)), what);
    return code == 0 ? 1 : code;
}

// The open vouchers carry the address the client is collected at.
int voucher_emails(const SaveInput& in) {
    if (in.request != 2 || !in.opening) return 0;
    // Nothing is written unless one of the two addresses changed.
    if (rt::same(CLI.EMAIL, in.opening->EMAIL) && rt::same(CLI.EMAIL_COB, in.opening->EMAIL_COB)) return 0;
    // The collection address wins, and the main one is used when it is blank.
    const std::string address(rt::clip(CLI.EMAIL_COB.is_blank() ? CLI.EMAIL : CLI.EMAIL_COB));
    if (const int rc = XRESP("UPDATE Cbtes SET Email = ? WHERE Id_Cliente = ? AND Id_Estado_Cbte <> 2",
                             {address, std::int64_t{CLI.ID_CLIENTE}});
        rc != 0)
        return failed(rc, "Error al actualizar los mails de cbtes.|" + why());
    return 0;
}

// Reopens the new client in change mode on a thread of its own, as its photo and biometrics are
// taken there.
void reopen_client(std::int32_t client) {
    // The number is captured by value, as the new thread must not depend on CLI, which the rest of
    // after_commit goes on using.
    rt::start([client] { Clientes_Cambiar(std::to_string(client)); });
}

void offer_renumbering(const SaveInput& in) {
    const std::int32_t was_active = in.opening ? std::int32_t{in.opening->ACTIVO} : 0;
    Dbg_Traza(std::string(kStep6800) + "ANT:Activo: " + std::to_string(was_active) +
              ". CLI:Activo: " + std::to_string(int{CLI.ACTIVO}));
    // Goes on only when the client was inactive at opening and is active now. A missing opening
    // copy counts as inactive.
    if (was_active != 0 || CLI.ACTIVO == 0) return;
    const long renumber = static_cast<long>(number("Cli_Renum_Al_React"));
    Dbg_Traza(std::string(kStep6800) + "Cli_Renum_Al_React#: " + std::to_string(renumber));
    // The value has to be exactly 1 for the question to appear.
    if (renumber != 1 || !yes(T("¿Desea regenerar el Número Externo del Cliente?"), T("Regeneración de Número Externo")))
        return;
    const std::string sql = "UPDATE Clientes SET Id_Cliente_Externo = '' WHERE Id_Cliente = ?";
    Dbg_Traza(std::string(kStep6800) + "LOC:SqlStr: " + sql);
    // The client's row is already committed, so this is a separate statement. CLI changes only
    // when it succeeds, which keeps the buffer in step with the table.
    if (SQL_.EXEC(sql, {std::int64_t{CLI.ID_CLIENTE}}) != 0)
        rt::message("No se pudo regenerar el Número Externo del Cliente.|" + why(), "Error", rt::Icon::Exclamation);
    else
        CLI.ID_CLIENTE_EXTERNO = "";
}

// A client who leaves takes his running contracts with him, and, as the installation says, the
// clients referenced to him.
void leaving_cascade(const SaveInput& in) {
    // A save that leaves the leaving date as it was does not repeat the cascade, and a client who
    // is still active does not start it.
    if (!in.opening || rt::Date(CLI.FECHA_BAJA_D) == rt::Date(in.opening->FECHA_BAJA_D) || CLI.ACTIVO != 0) return;
    const std::int64_t user = Security_.CurrentUser(1);
    const db::Param left = CLI.FECHA_BAJA.param();
    const std::int64_t reason = CLI.ID_MOTIVO_EST, client = CLI.ID_CLIENTE;
    // The leaving moment is written twice, as the contract's leaving and as its end. Contracts
    // already inactive keep their own dates and reason. A failure is shown and the reference
    // clients are still dealt with.
    if (SQL_.EXEC("UPDATE Contratos SET Fecha_Baja = ?, Id_Motivo_Est = ?, Fecha_Hasta = ?, Activo = 0, "
                  "Id_Usuario_Baja = ? WHERE Id_Cliente = ? AND Activo <> 0",
                  {left, reason, left, user, client}) != 0)
        rt::message("No se pudieron dar de baja los contratos del cliente.|" + why(), "Error", rt::Icon::Exclamation);
    const long holders = static_cast<long>(number("Cli_Baja_Tit"));
    // 2 includes the reference clients without asking, 1 asks first, and other values leave them
    // as they are.
    if (holders == 2 ||
        (holders == 1 && yes("¿Desea dar de baja los clientes de referencia también?", "Baja de Clientes de Referancia",
                             rt::kButtonNo))) {
        // Limited to clients still active, so one who left earlier keeps his own date, reason and
        // user.
        if (SQL_.EXEC("UPDATE Clientes SET Fecha_Baja = ?, Id_Motivo_Est = ?, Activo = 0, Id_Usuario_Baja = ? "
                      "WHERE Id_Cliente_Ref = ? AND Activo <> 0",
                      {db::Param{db::DateParam{rt::Date(CLI.FECHA_BAJA_D)}}, reason, user, client}) != 0)
            rt::message("No se pudieron dar de baja los clientes de referencia.|" + why(), "Error",
                        rt::Icon::Exclamation);
    }
}

}  // namespace

void prepare_row(const SaveInput& in) {
    take_descriptions();
    if (set("Cli_Calle_Desc")) {
        // Without a street description the typed address stays. The collection address is decided
        // separately in the same way.
        if (!CLI.CALLE_DESCRIP.is_blank()) CLI.DIRECCION = address_line(CLI.CALLE_DESCRIP, CLI.NRO, CLI.DEPTO);
        if (!CLI.CALLE_COB_DESCRIP.is_blank())
            CLI.DIRECCION_COB = address_line(CLI.CALLE_COB_DESCRIP, CLI.NRO_COB, CLI.DEPTO_COB);
    }
    if (rt::Date(CLI.FECHA_ALTA_D) != 0 && rt::Time(CLI.FECHA_ALTA_T) == 0) CLI.FECHA_ALTA_T = kMidnight;
    if (rt::Date(CLI.FECHA_BAJA_D) != 0) {
        if (rt::Time(CLI.FECHA_BAJA_T) == 0) CLI.FECHA_BAJA_T = kMidnight;
        // A leaving date makes the client inactive whatever the screen says. It has to be set
        // before debit_dates, which reads ACTIVO to end the card's debit.
        CLI.ACTIVO = 0;
    }
    CLI.FECHA_MODIF_D = rt::today();
    CLI.FECHA_MODIF_T = rt::clock();
    debit_dates(in);
    // The photo's name is dropped only when both folder parameters are blank; one folder is enough
    // to keep it.
    if (set("Cli_Fotos_Base") && blank("Cli_Fotos_Dir") && blank("Cli_Fotos_Dir_Loc")) CLI.FOTO = "";
}

bool take_client_number(const SaveInput& in) {
    if (in.request != 1) return true;
    // A typed number is kept unless "Nun_Clie_Auto" is 1, which replaces it by the next one.
    if (CLI.ID_CLIENTE != 0 && number("Nun_Clie_Auto") != 1) return true;
    const std::string max = SQL_.FETCH("SELECT MAX(Id_Cliente)  FROM Clientes ", 1);
    // FETCH answers with text, so a failure is told from the error state and must be tested before
    // the text is used as a number.
    if (rt::error_code() != rt::kNoError) {
        failed(1, "No se pudo obtener el número del nuevo cliente: " + why());
        return false;
    }
    // With 812 as the highest stored number the new client gets 813.
    CLI.ID_CLIENTE = static_cast<std::int32_t>(rt::Value(std::string(rt::clip(max))).integer() + 1);
    return true;
}

// Runs after the client row is written, because the first statement updates that row by its
// number. The first failing step ends the work and its code goes back to the caller.
int write_after_row(const SaveInput& in) {
    if (const std::vector<std::string_view> columns = null_columns(); !columns.empty()) {
        std::string sql = "UPDATE Clientes SET ";
        // The comma is put before each column but the first, as in "Id_Pais_Cob = NULL,
        // Id_Provincia_Cob = NULL".
        for (std::size_t i = 0; i < columns.size(); ++i) sql += (i ? ", " : "") + std::string(columns[i]) + " = NULL";
        if (const int rc = SQL_.EXEC(sql + " WHERE Id_Cliente = ?", {std::int64_t{CLI.ID_CLIENTE}}); rc != 0)
            return failed(rc, "No se pudo grabar el cliente: " + why());
    }
    if (const int rc = XCAMPOS_GUARDAR(in.request, "CLIENTE", CLI.ID_CLIENTE); rc != 0)
        return failed(rc, "No se pudieron grabar los datos adicionales del cliente.|" + why());
    return voucher_emails(in);
}

void after_commit(const SaveInput& in) {
    const bool added = in.request == 1;
    if (added && set("Cli_Pregunt_Cont") && yes(T("¿Desea cargar un contrato al cliente?"), T("Carga de contratos")))
        Contratos_Cli(CLI.ID_CLIENTE);
    Dbg_Traza(std::string(kStep6800) + "Ingreso a Procedimiento");
    Dbg_Traza(std::string(kStep6800) + "SELF.Request: " + std::to_string(in.request));
    if (in.request == 2) offer_renumbering(in);
    if (added) {
        // 2 reopens the client without asking, 1 asks first, and other values do neither.
        const long photo = static_cast<long>(number("Cli_Pregunt_Foto"));
        if (photo == 2 || (photo == 1 && yes(T("¿Desea cargar los datos biométricos y/o la foto?"),
                                             T("Carga de datos biométricos y/o la foto"))))
            reopen_client(CLI.ID_CLIENTE);
        if (set("Id_Email_Cli_Alta")) {
            std::string result;
            Cli_Mail_Bienvenida(CLI.ID_CLIENTE, result);
        }
    }
    // Cannot meet with the renumbering in one save: that needs an active client and this an
    // inactive one.
    if (in.request == 2) leaving_cascade(in);
    if (added) CLIENTE_VERIFLISTANEGRA(CLI.ID_CLIENTE);
    // Set last, so whatever the windows opened above left there is replaced by the client just
    // saved.
    GLO.ID_CLIENTE = CLI.ID_CLIENTE;
}

}  // namespace clients::client_form
