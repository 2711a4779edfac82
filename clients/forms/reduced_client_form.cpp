/*
 * Supplies the window pieces, look-ups and event handling common to the reduced client forms,
 * working on the client held in the global CLI buffer. The free functions return descriptions of
 * controls, look-ups and lists, while ReducedClientForm puts its own steps around those of
 * MasterDetailForm. Its constructor turns labels into control numbers, and the event methods
 * compare the current field with them. Data passes through global table buffers:
 * fetch_descriptions fills CBTCP, TPROV2 and LOC2, the look-ups use PROV and LOC, and later steps
 * copy from these into CLI. SaveChecks therefore fetches again before it relies on them.
 */
#include "clients/forms/reduced_client_form.h"

#include <string>

#include "clients/forms/client_checks.h"
#include "clients/forms/follow_ups.h"
#include "clients/placeholders.h"
#include "contracts/client_contracts.h"
#include "core/services/calendar.h"
#include "core/services/parameters.h"
#include "core/startup/startup.h"
#include "outside/classlib/translator_class.h"
#include "outside/datos/client_services.h"
#include "outside/datos/globals.h"
#include "outside/datos/tables/clients.h"
#include "outside/datos/tables/personal.h"
#include "outside/datos/tables/reference.h"
#include "outside/datos/tables/second_sets.h"
#include "outside/datos/xresp.h"
#include "outside/runtime/display.h"
#include "outside/runtime/keys.h"
#include "outside/runtime/message.h"
#include "outside/runtime/opener.h"
#include "outside/runtime/text.h"
#include "reference/pickers/company.h"
#include "reference/pickers/personal_data.h"
#include "reference/pickers/places.h"

namespace clients {
namespace {

using classlib::kLevelBenign;
using classlib::kLevelNotify;

constexpr std::string_view kSaveCaption = "Atención, Error al Agregar";
constexpr std::string_view kCalendarTip = "Presione F3 para ver el calendario.";

// The save's own refusals and warnings: the exclamation beep and box.
void warn(std::string_view text) {
    rt::display().beep();
    rt::message(text, kSaveCaption, rt::Icon::Exclamation);
}

// TryFetch searches by the key fields already set in the table's global buffer, so the caller
// fills those first and then reads the row from the same buffer.
bool fetched(const datos::TableDef& table, const datos::Key& key) { return table.access().TryFetch(key) == rt::kNoError; }

// A control with its own text keeps it in front: "Fecha" becomes "Fecha - Presione F3 para ver el
// calendario.", and an empty text becomes the tip alone.
void append_tip(std::string& text) { text = text.empty() ? std::string(kCalendarTip) : text + " - " + std::string(kCalendarTip); }

}  // namespace

// The width stretches only the frame and the entry; the list stays 250 wide and the buttons start
// at x + 262. The frame therefore needs a width of at least 312 (262 + 50) and a list height of at
// least 38 to enclose the last button, which ends at y + 78.
rt::ControlDecl email_group(int x, int y, int width, int list_height) {
    return rt::group("?Group:Emails", "Emails").at(x, y, width, list_height + 40).with({
        rt::prompt("?Prompt:Email", "Email por Defecto:").at(x + 6, y + 12, 70, 10),
        rt::entry("?CLI:EMAIL").with_use("CLI:EMAIL").with_picture("@s255").at(x + 80, y + 12, width - 90, 10),
        rt::list("?ListEmails").with_format("238L(2)|M~Email~@s100@").at(x + 6, y + 28, 250, list_height),
        rt::button("?Agregar", "Agregar").at(x + 262, y + 28, 50, 14),
        rt::button("?Cambiar", "Cambiar").at(x + 262, y + 46, 50, 14),
        rt::button("?Borrar", "Borrar").at(x + 262, y + 64, 50, 14),
    });
}

// radio_x is a window position like x, not an offset from it. With radio_x 50 and step 60 the
// radios stand at 50, 110 and 170, and the last is 80 wide to hold its longer text.
rt::ControlDecl sex_option(int x, int y, int width, int radio_x, int step) {
    return rt::option("?CLI:SEXO", "Sexo:").with_use("CLI:SEXO").at(x, y, width, 12).with({
        rt::radio("?Radio:Masculino", "Masculino").with_value("M").at(radio_x, y + 1, step, 10),
        rt::radio("?Radio:Femenino", "Femenino").with_value("F").at(radio_x + step, y + 1, step, 10),
        rt::radio("?Radio:NoEspecificado", "No Especificado").with_value("N").at(radio_x + 2 * step, y + 1, step + 20, 10),
    });
}

// The field name is the label without its first character, so "?PROV:DESCRIPCION" shows
// PROV:DESCRIPCION. The label must not be empty, because substr(1) throws on an empty view.
rt::ControlDecl description(const char* label, int x, int y, int width) {
    return rt::string_ctl(label, "").with_use(std::string_view(label).substr(1)).with_picture("@s50").at(x, y, width, 10);
}

rt::ControlDecl look_up_button(const char* label, int x, int y) {
    return rt::button(label, "...").with_icon("lookup.ico").at(x, y, 12, 12);
}

reference::LookupDesc document_lookup(int picker, std::string_view button) {
    return reference::lookup("?CLI:ID_TIPO_DOC", button, DOCTIP_PORID)
        .copy("CLI:ID_TIPO_DOC", "DOCTIP:ID_TIPO_DOC")
        .picker(picker, pick<Documentos_Tipos_Elegir>);
}

std::vector<reference::LookupDesc> place_lookups(int first_picker, std::string_view country_button,
                                                 std::string_view province_button, std::string_view locality_button) {
    using reference::lookup;
    // The pickers take three consecutive numbers: a first_picker of 2 uses 2, 3 and 4, so the
    // form's other pickers must keep clear of them. The province copies its country as well
    // because its key is made of both codes; the locality copies only its own, and TakeAccepted
    // brings the other two from LOC.
    return {lookup("?CLI:ID_PAIS", country_button, PAI_PORID).copy("CLI:ID_PAIS", "PAI:ID_PAIS").picker(first_picker, pick<Tab_Paises_Elegir>),
            lookup("?CLI:ID_PROVINCIA", province_button, PROV_PORID)
                .copy("CLI:ID_PAIS", "PROV:ID_PAIS")
                .copy("CLI:ID_PROVINCIA", "PROV:ID_PROVINCIA")
                .picker(first_picker + 1, pick<Tab_Provincias_Elegir>),
            lookup("?CLI:ID_LOCALIDAD", locality_button, LOC_PORID)
                .copy("CLI:ID_LOCALIDAD", "LOC:ID_LOCALIDAD")
                .picker(first_picker + 2, pick<Tab_Localidades_Elegir>)};
}

// The parent pair ties each line to the client on the form, and the hidden columns carry the
// line's key beside the one visible address. The highest Item is sought without a client filter,
// so the key does not restart for each client.
reference::ChildListDesc email_list() {
    return {.list = "?ListEmails",
            .table = &CLIENTES_MAILS,
            .order = &CLIEMAIL_PORCLAVE,
            .parent = {{"CLIEMAIL:ID_CLIENTE", "CLI:ID_CLIENTE"}},
            .columns = {reference::column("CLIEMAIL:EMAIL")},
            .hidden = {"CLIEMAIL:ITEM", "CLIEMAIL:ID_CLIENTE"},
            .new_line_key = reference::NewKey{"CLIEMAIL:ITEM", "SELECT MAX(Item) FROM Clientes_Mails"}};
}

std::vector<const datos::TableDef*> reduced_form_tables() {
    return {&CBTES_COND_PAGO, &TAB_PROVINCIAS2, &TAB_LOCALIDADES2, &TAB_PLANOS};
}

// The numbers are looked up once the base is built. A window that lacks one of these controls
// leaves its number at 0, which the handlers have to allow for.
ReducedClientForm::ReducedClientForm(const reference::MasterDetailDesc& desc, ReducedFormOptions options)
    : MasterDetailForm(desc), options_(options) {
    email_ = control("?CLI:EMAIL");
    send_mail_ = control("?EnviarMail");
    list_ = control("?ListEmails");
    insert_ = control("?Agregar");
    change_ = control("?Cambiar");
    delete_ = control("?Borrar");
    nombre_ = control("?CLI:NOMBRE");
    birth_ = control("?CLI:FECHA_NAC_D");
    calendar_ = control("?Calendario");
    plan_ = control("?Plano");
    matrix_ = control("?CLI:PLANO_MATRIZ");
    province_ = control("?CLI:ID_PROVINCIA");
    locality_ = control("?CLI:ID_LOCALIDAD");
}

int ReducedClientForm::control(std::string_view label) {
    const rt::Control* c = procedure_window().find(label);
    return c ? c->number : 0;
}

// Only an empty company name is filled, so one already there survives a later correction of the
// surname. "Perez" and "Juan" give "Perez Juan", cut at 100 characters; with both names empty
// nothing is written.
void ReducedClientForm::build_company_name() {
    if (!rt::clip(CLI.RAZON_SOCIAL.get().text()).empty()) return;
    const std::string surname(rt::clip(CLI.APELLIDO.get().text())), name(rt::clip(CLI.NOMBRE.get().text()));
    if (surname.empty() && name.empty()) return;
    CLI.RAZON_SOCIAL.set(rt::sub(surname + " " + name, 1, 100));
}

// ---- Opening ----

void ReducedClientForm::PrimeFields() {
    // These defaults go in before the base primes the record, so whatever the base sets afterwards
    // has the last word.
    CLI.FECHA_ALTA_D = rt::today();
    CLI.FECHA_ALTA_T = rt::clock();
    CLI.ACTIVO = 1;
    CLI.MERCADO.set("I");
    MasterDetailForm::PrimeFields();
}

int ReducedClientForm::OpeningChecks() {
    // The second check is not reached when the client type is refused, so the user is not asked
    // for an authorisation that could not help.
    if (!may_use_client_type(Request) || !change_authorised(Request)) return kLevelNotify;
    return kLevelBenign;
}

void ReducedClientForm::BeforeRegistration() {
    MasterDetailForm::BeforeRegistration();
    rt::Window& w = procedure_window();
    // The entry and its button both get the tip; a window without one of them is passed over.
    for (int n : {birth_, calendar_})
        if (rt::Control* c = w.control(n)) {
            append_tip(c->tip);
            append_tip(c->msg);
        }
    // F3 is alerted on the birth date alone and F10 on the whole window. TakeWindowEvent receives
    // both as AlertKey and tells them apart by key code.
    if (rt::Control* c = w.control(birth_)) c->alerts.insert(rt::F3Key);
    w.alert(rt::F10Key);
    // Sets the e-mail controls and the title once at the start; after that TakeEvent keeps them in
    // step.
    follow_email();
}

// ---- Events ----

void ReducedClientForm::fetch_descriptions() {
    // Each buffer is cleared before its key is set and again when the fetch fails. An unknown code
    // thus shows an empty description instead of the previous row's, and SaveChecks can read an
    // empty code in the buffer as "not found".
    CBTCP.clear();
    CBTCP.ID_COND_PAGO = static_cast<std::int16_t>(CLI.ID_COND_PAGO.get().integer());
    if (!fetched(CBTES_COND_PAGO, CBTCP_PORID)) CBTCP.clear();
    TPROV2.clear();
    TPROV2.ID_PAIS.set(CLI.ID_PAIS_COB.get());
    TPROV2.ID_PROVINCIA.set(CLI.ID_PROVINCIA_COB.get());
    if (!fetched(TAB_PROVINCIAS2, TPROV2_PORID)) TPROV2.clear();
    LOC2.clear();
    LOC2.ID_LOCALIDAD = static_cast<std::int32_t>(CLI.ID_LOCALIDAD_COB);
    if (!fetched(TAB_LOCALIDADES2, LOC2_PORID)) LOC2.clear();
}

void ReducedClientForm::Reset(bool force) {
    // While all controls are being accepted the three reads are left out; SaveChecks makes them
    // itself when it needs the rows.
    if (!accepting_all()) fetch_descriptions();
    MasterDetailForm::Reset(force);
}

// The list of further addresses serves only beside a default one; a message needs an at sign.
void ReducedClientForm::follow_email() {
    rt::Window& w = procedure_window();
    const std::string email(rt::clip(CLI.EMAIL.get().text()));
    for (int n : {list_, insert_, change_, delete_})
        if (rt::Control* c = w.control(n)) c->disabled = email.empty() || viewing_only();
    // Undoes part of the loop above: when the form is only viewed, the list can still be browsed
    // while its three buttons stay disabled.
    if (rt::Control* c = w.control(list_)) c->disabled = email.empty();
    if (rt::Control* c = w.control(send_mail_)) c->disabled = email.find('@') == std::string::npos;
    w.title = "Ficha del Cliente " + std::string(rt::clip(CLI.RAZON_SOCIAL.get().text()));
    w.refresh();
}

int ReducedClientForm::TakeEvent() {
    const int rc = MasterDetailForm::TakeEvent();
    // The base may have closed the window while handling the event, so the window is tested before
    // its controls are touched.
    if (rt::Window* w = window(); w && w->is_open()) follow_email();
    return rc;
}

int ReducedClientForm::TakeNewSelection() {
    if (email_ && field() == email_) {
        // During typing the new text is still only on the screen. The update brings it into
        // CLI.EMAIL, without which follow_email would judge the old address.
        procedure_window().update(email_);
        follow_email();
    }
    return MasterDetailForm::TakeNewSelection();
}

int ReducedClientForm::TakeSelected() { return MasterDetailForm::TakeSelected(); }

int ReducedClientForm::TakeWindowEvent() {
    const rt::Event& e = event();
    if (e.event == rt::event::AlertKey) {
        if (e.keycode == rt::F10Key) {
            // F10 posts the acceptance of the button instead of saving directly, so the key takes
            // the same path as a click.
            if (const rt::Control* ok = procedure_window().find("?Aceptar")) procedure_window().post(rt::event::Accepted, ok->number);
            return kLevelNotify;
        }
        if (e.keycode == rt::F3Key && birth_ && e.control == birth_) {
            take_calendar();
            return kLevelNotify;
        }
    }
    return MasterDetailForm::TakeWindowEvent();
}

int ReducedClientForm::TakeAccepted() {
    // Read before the base runs, so that the branches below go by the control that was accepted
    // even if the base's handling moves the current field.
    const int c = field();
    const int rc = MasterDetailForm::TakeAccepted();
    rt::Window& w = procedure_window();
    const int province_button = control("?LookupProv"), locality_button = control("?LookupLoc");
    // Absent controls have number 0 too; without this exit a field of 0 would match the first of
    // them.
    if (c == 0) return rc;
    if (c == nombre_) {
        build_company_name();
        w.display();
    } else if (c == province_) {
        // The province brings its country; a province neither found nor picked takes it away.
        if (rc == kLevelNotify) CLI.ID_PAIS.clear();
        else if (!CLI.ID_PROVINCIA.is_blank()) CLI.ID_PAIS.set(PROV.ID_PAIS.get());
        w.display();
    } else if (c == locality_ || c == locality_button) {
        // Only a refused code in the entry clears the country and province. Otherwise they are
        // copied when LOC holds the row of the code now in CLI, since the buffer may still hold
        // another locality.
        if (rc == kLevelNotify && c == locality_) {
            CLI.ID_PAIS.clear();
            CLI.ID_PROVINCIA.clear();
        } else if (CLI.ID_LOCALIDAD != 0 && LOC.ID_LOCALIDAD == CLI.ID_LOCALIDAD) {
            CLI.ID_PAIS.set(LOC.ID_PAIS.get());
            CLI.ID_PROVINCIA.set(LOC.ID_PROVINCIA.get());
        }
        Reset(true);
    } else if (c == province_button) {
        Reset(true);
    } else if (c == matrix_) {
        TPL.PLANO_NRO.set(CLI.PLANO_NRO.get());
        TPL.PLANO_MATRIZ.set(CLI.PLANO_MATRIZ.get());
    } else if (c == plan_) {
        take_plan();
    } else if (c == calendar_) {
        take_calendar();
    } else if (c == send_mail_) {
        send_mail();
    }
    return rc;
}

void ReducedClientForm::take_calendar() {
    // Brings the typed date into CLI first, so that the calendar opens on it. A form that is only
    // viewed stops before the date can change.
    Update();
    if (viewing_only()) return;
    CLI.FECHA_NAC_D = Calendario(rt::Date(CLI.FECHA_NAC_D), "Calendario");
    procedure_window().display(birth_);
}

// Nothing is taken back from the plan picker: the plan's number and matrix are typed.
void ReducedClientForm::take_plan() {
    Update();
    if (viewing_only()) return;
    // The picker learns from this global that it is opened to select, so it is set right before
    // the call.
    GlobalRequest = SelectRecord;
    Tab_Planos_Elegir();
    Reset(false);
}

void ReducedClientForm::send_mail() {
    Update();
    const std::string email(rt::clip(CLI.EMAIL.get().text()));
    if (!rt::open_mail_address(email))
        rt::message("No se pudo abrir el correo para " + email + ".|" + rt::error_state().file_text, "Error", rt::Icon::Stop);
}

// ---- Saving ----

// A check that stops the save: the stop box, then the focus on the control it names.
int ReducedClientForm::stop_at(std::string_view text, std::string_view caption, std::string_view label) {
    rt::display().beep();
    rt::message(text, caption, rt::Icon::Stop);
    // A window without the named control keeps its focus where it was; the save is stopped all the
    // same.
    if (const int c = control(label)) procedure_window().select(c);
    return kLevelNotify;
}

// Returns 0 to let the save go on and kLevelNotify at the first check that stops it. The company
// name is built before the checks, and the description texts are copied only once the refusing
// checks have passed.
int ReducedClientForm::SaveChecks() {
    build_company_name();
    // The kind of person is never stored blank: a form that asks for it refuses without it; the
    // street form, which takes only a person's data, stores a person.
    if (CLI.TIPO_PERSONA.is_blank()) {
        if (control("?CLI:TIPO_PERSONA") == 0) CLI.TIPO_PERSONA.set("F");
        else return stop_at(Translator.Translate("Atención: Debe especificar si es persona física o jurídica."), "Error",
                            "?CLI:TIPO_PERSONA");
    }
    if (!document_cuit_valid()) return stop_at(kBadCuit, kBadCuitCaption, "?CLI:DOC_NRO");
    // An empty CUIT is not compared. The client's own number is left out of the count, so saving
    // an existing client does not report itself. Its parameter is added last because its question
    // mark comes last in the statement. A match only warns, and the save goes on.
    if (const std::string cuit(rt::clip(CLI.CUIT.get().text())); !cuit.empty()) {
        db::Params params;
        const std::string same = same_cuit_condition(cuit, params);
        params.emplace_back(static_cast<std::int64_t>(CLI.ID_CLIENTE));
        if (XRESP("SELECT COUNT(*) FROM Clientes WHERE " + same + " AND Id_Cliente <> ?", params) == 0 &&
            rt::Value(std::string(rt::clip(XR.COL1.get().text()))).integer() > 0)
            warn("El Cliente que esta intentando ingresar|ya existe en la Base de Datos. Verifíquelo.");
    }
    CLI.TAR_FECHA_VENCE_T = 0;
    // Reset may have skipped these reads, and the card check and the collection address texts
    // below depend on CBTCP, TPROV2 and LOC2.
    fetch_descriptions();
    // A payment condition that was not found has ID 0 after the clear and asks for no card. One
    // with the card flag set needs all four data: a card and number with bank 0, for instance, is
    // refused.
    if (CBTCP.ID_COND_PAGO != 0 && CBTCP.FLAG_TARJETA != 0 &&
        (CLI.ID_TARJETA.is_blank() || CLI.TAR_NRO.is_blank() || CLI.ID_BANCO == 0 || rt::Date(CLI.TAR_FECHA_VENCE_D) == 0)) {
        warn("Debe configurar los datos de la tarjeta de crédito.");
        return kLevelNotify;
    }
    // OpeningChecks asked before the form was filled in; this asks again at the moment of saving.
    if (options_.type_rights_at_save && !may_use_client_type(Request)) return kLevelNotify;
    if (options_.main_address_texts) {
        if (!CLI.ID_PROVINCIA.is_blank()) {
            // PROV may hold a row left by a look-up, so both parts of the key are set again. If
            // the fetch fails, the text already in the client stays.
            PROV.ID_PAIS.set(CLI.ID_PAIS.get());
            PROV.ID_PROVINCIA.set(CLI.ID_PROVINCIA.get());
            if (fetched(TAB_PROVINCIAS, PROV_PORID)) CLI.PROVINCIA_DESCRIP.set(PROV.DESCRIPCION.get());
        }
        if (CLI.ID_LOCALIDAD != 0) {
            LOC.ID_LOCALIDAD = static_cast<std::int32_t>(CLI.ID_LOCALIDAD);
            if (fetched(TAB_LOCALIDADES, LOC_PORID)) CLI.LOCALIDAD_DESCRIP.set(LOC.DESCRIPCION.get());
        }
    }
    // The collection address takes its texts from the rows fetched above; a code without a row
    // leaves the stored text alone.
    if (!CLI.ID_PROVINCIA_COB.is_blank() && !TPROV2.ID_PROVINCIA.is_blank()) CLI.PROVINCIA_COB_DESCRIP.set(TPROV2.DESCRIPCION.get());
    if (CLI.ID_LOCALIDAD_COB != 0 && LOC2.ID_LOCALIDAD != 0) CLI.LOCALIDAD_COB_DESCRIP.set(LOC2.DESCRIPCION.get());
    return 0;
}

void ReducedClientForm::LastAdjustments() {
    // A time of 0 means no time at all, so midnight is 1. A date entered without a time gets this
    // value.
    constexpr rt::Time kMidnight = 1;
    if (rt::Date(CLI.FECHA_ALTA_D) != 0 && rt::Time(CLI.FECHA_ALTA_T) == 0) CLI.FECHA_ALTA_T = kMidnight;
    // A leaving date makes the client inactive whatever ACTIVO held before.
    if (rt::Date(CLI.FECHA_BAJA_D) != 0) {
        if (rt::Time(CLI.FECHA_BAJA_T) == 0) CLI.FECHA_BAJA_T = kMidnight;
        CLI.ACTIVO = 0;
    }
}

// Outside the transaction: what fails here changes nothing of what was saved.
void ReducedClientForm::AfterCommit(int request) {
    // Kept in a local because the contracts window opened below may move the CLI buffer to another
    // record.
    const std::int32_t id = CLI.ID_CLIENTE;
    if (request == InsertRecord && XPARAM.Get("Cli_Pregunt_Cont").integer() != 0) {
        rt::display().beep();
        if (rt::message("¿Desea cargar un contrato al cliente?", "Carga de contratos", rt::Icon::Question,
                        rt::kButtonYes | rt::kButtonNo, rt::kButtonYes) == rt::kButtonYes) {
            Contratos_Cli(id);
            Reset(true);
        }
    }
    // Does not depend on the request: a client added with a leaving date is handled as well as a
    // changed one.
    if (rt::Date(CLI.FECHA_BAJA_D) != 0) end_active_contracts(id);
    if (request == InsertRecord) CLIENTE_VERIFLISTANEGRA(id);
}

}  // namespace clients
