// The opening of the client form: what Init does before and after the window opens, by request.
#include <string>

#include "clients/client_form/form.h"
#include "clients/client_form/checks.h"
#include "clients/client_form/routines.h"
#include "core/services/parameters.h"
#include "core/services/trace.h"
#include "outside/datos/client_services.h"
#include "outside/datos/globals.h"
#include "outside/datos/sql_odbc.h"
#include "outside/kits/security.h"
#include "outside/runtime/display.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"
#include "core/startup/startup.h"
#include "outside/ledrano/accounts.h"

namespace clients::client_form {

namespace {

using classlib::kLevelBenign;
using classlib::kLevelFatal;
using classlib::kLevelNotify;

constexpr std::string_view kNoRight = "No tiene permisos para esta operación con este tipo de cliente / categoría.";
constexpr std::string_view kF3 = "Presione F3 para ver el calendario.";

// The date entries and their calendar buttons, which get the F3 hint.
constexpr std::string_view kDateControls[] = {
    "?CLI:FECHA_NAC_D",   "?CALE:FNACI",          "?CLI:FECHA_ALTA_D",    "?CALENDARIO:2",
    "?CLI:FECHA_BAJA_D",  "?CALENDARIO:3",        "?CLI:FECHA_VEN_TRIB_D", "?CALENDARIO:4",
    "?CLI:FECHA_APORTE_D", "?CALENDARIO:5",       "?CLI:FECHA_APORTE_D:2", "?CALENDARIO:INM",
    "?CLI:FECHA_APORTE_D:3", "?CALENDARIO:6",
};

// The nine lists of the form: the six child lists, then the two browses and the referenced clients.
constexpr std::string_view kChildLists[] = {"?CHILDLIST", "?CHILDLIST:3", "?CHILDLIST:4",
                                            "?CHILDLIST:5", "?CHILDLIST:6", "?CHILDLIST:7"};
constexpr std::string_view kOtherLists[] = {"?LIST", "?LIST:2", "?Q:CLIENTES"};

// Returns an owned string with the trailing blanks removed, so a parameter holding only blanks
// reads as empty.
std::string text_parameter(std::string_view name) { return std::string(rt::clip(XPARAM.Get(name).text())); }
long number_parameter(std::string_view name) { return static_cast<long>(XPARAM.Get(name).integer()); }

// Appends to what the control already has: a tip "Alta" becomes "Alta - Presione F3...". Calling
// it twice on one control would add the hint twice.
void add_hint(rt::Control& c) {
    c.tip = c.tip.empty() ? std::string(kF3) : c.tip + " - " + std::string(kF3);
    c.msg = c.msg.empty() ? std::string(kF3) : c.msg + " - " + std::string(kF3);
}

}  // namespace

void show_identity_tab(ClientForm& f) {
    const std::string type(rt::clip(std::string_view(CLI.TIPO_PERSONA)));
    const std::string_view shown = type == "J" ? "?TAB:EMPRESA"
                                   : type == "E" ? "?TAB:EMBARCACION"
                                   : type == "I" ? "?TAB:INMUEBLE"
                                                 : "?TAB:PERSONA";
    for (std::string_view tab : {"?TAB:EMPRESA", "?TAB:PERSONA", "?TAB:EMBARCACION", "?TAB:INMUEBLE"})
        f.show(tab, tab == shown);
    // The choice is a position counted from 1 over all the sheet's tabs, hidden ones included: a
    // visible tab at index 2 gives choice 3. The loop does not stop early, so the last visible tab
    // wins.
    if (rt::Control* sheet = f.control_of("?SHEET:IDENTIDAD")) {
        const auto tabs = f.procedure_window().children(sheet->number);
        for (std::size_t i = 0; i < tabs.size(); ++i)
            if (const rt::Control* t = f.procedure_window().control(tabs[i]); t && !t->hidden)
                sheet->choice = static_cast<int>(i) + 1;
    }
}

// The opening code is taken from the global here because set_request_states and open_window_steps
// need it later, as EventCode, after the global has been zeroed.
void ClientForm::BeforeInit() {
    FormBase::BeforeInit();
    ViewFlag = view_only() ? 1 : 0;
    FamCuotasSoc = std::string(rt::first_chars(text_parameter("Fam_CuotasSoc"), 1000));
    // A code serves one opening: the next form on any thread opens as an ordinary client.
    EventCode = GLO.EVENTO;
    GLO.EVENTO = 0;
    if (rt::clip(std::string_view(CLI.SEXO)).empty()) CLI.SEXO = std::string("N");
}

int ClientForm::OwnInit() {
    if (const int rc = FormBase::OwnInit(); rc != kLevelBenign) return rc;
    return bind_child_lists(*this);
}

// An unknown request is refused before the base class prepares anything. For a deletion the child
// lists are loaded ahead of the base's work; other requests first load them in open_window_steps.
int ClientForm::PrepareRecord() {
    if (Request != InsertRecord && Request != ChangeRecord && Request != DeleteRecord && Request != ViewRecord) {
        rt::message("Clientes:Ficha no atiende el pedido " + std::to_string(Request) + ".", "Error", rt::Icon::Stop);
        return kLevelFatal;
    }
    if (Request == DeleteRecord)
        if (const int rc = load_child_lists(*this); rc != kLevelBenign) return rc;
    if (const int rc = FormBase::PrepareRecord(); rc != kLevelBenign) return rc;
    init_browses(*this);
    return kLevelBenign;
}

void ClientForm::BeforeRegistration() { FormBase::BeforeRegistration(); }

// The window steps run only if the base opened cleanly, and their level becomes the result of
// Init.
int ClientForm::Init() {
    if (const int rc = FormBase::Init(); rc != kLevelBenign) return rc;
    return open_window_steps();
}

// What the form sets up once its window is open, in the order it shows.
int ClientForm::open_window_steps() {
    rt::Window& w = procedure_window();
    // Must precede show_identity_tab and the photo and fingerprint reads: on an insertion it sets
    // TIPO_PERSONA and zeroes the client id they use.
    set_request_states();
    if (!control_of("?FOTOIMAGE")) return kLevelFatal;   // the photo's image control
    if (const int rc = load_child_lists(*this); rc != kLevelBenign) return rc;
    show_identity_tab(*this);
    // An active client carries no leaving reason or date. The zeroed reason also matters below:
    // with Cli_Mot_Pend_Aprob at 5, an inactive client with reason 5 is asked for the password, an
    // active one never is.
    if (CLI.ACTIVO != 0) {
        CLI.ID_MOTIVO_EST = 0;
        CLI.FECHA_BAJA_D = 0;
        CLI.FECHA_BAJA_T = 0;
    }
    for (std::string_view label : kDateControls)
        if (rt::Control* c = control_of(label)) add_hint(*c);
    XCAMPOS_CARGAR(Request, "CLIENTE", CLI.ID_CLIENTE, CLI.ID_TIPO_CLI);
    using Find = int (*)(std::string_view, rt::Date);
    // Blank and "0" both count as no account and are skipped. The searches are made for today's
    // date and their return value is dropped.
    for (const auto& [alias, find] : {std::pair<datos::CString*, Find>{&CLI.ID_ALIAS_CTA_CONT_VENTA, CTACONT_BUSCARID},
                                      std::pair<datos::CString*, Find>{&CLI.ID_ALIAS_CTA_CONT_VENTA_DOL, CTACONT2_BUSCARID}}) {
        const std::string text(rt::clip(std::string_view(*alias)));
        if (!text.empty() && text != "0") find(text, rt::today());
    }
    // Taken after the defaults and clearing above, so those are part of the snapshot; the
    // reference client set further down for code 69 is not.
    Snapshot.copy_from(CLI);
    w.display();
    if (const int rc = LeerFoto(*this); rc != 0) return rc;
    Edad = static_cast<std::int16_t>(client_age());
    w.display();
    // The single address line and the street group exclude each other, for the main and the
    // collection address alike.
    const bool streets = number_parameter("Cli_Calle_Desc") != 0;
    show("?CLI:DIRECCION", !streets);
    show("?CLI:DIRECCION_COB", !streets);
    show("?GROUP:CALLE", streets);
    show("?GROUP:CALLE_COB", streets);
    // Copies of both addresses as they stand before any editing, cut to 300 and 254 characters.
    EmailAlAbrir = std::string(rt::first_chars(std::string_view(CLI.EMAIL), 300));
    EmailCobAlAbrir = std::string(rt::first_chars(std::string_view(CLI.EMAIL_COB), 254));
    show("?ULTCUOTA", shows_last_installment(FamCuotasSoc));
    show("?CLI:ULT_CUOTA_PAGA_D", shows_last_installment(FamCuotasSoc));
    show_fingerprints();
    // Any answer but zero refuses the operation. The return leaves the remaining steps undone, so
    // the list objects are not started.
    if (CLIENTES_TIPOS_VERIFICAR_USU(CLI.ID_TIPO_CLI, rights_letter(Request)) != 0) {
        rt::display().beep();
        rt::message(Translator.Translate(kNoRight), "Error", rt::Icon::Exclamation);
        return kLevelNotify;
    }
    const long pending = number_parameter("Cli_Mot_Pend_Aprob");
    if (Request == ChangeRecord && pending != 0 && pending == CLI.ID_MOTIVO_EST) {
        // The password goes from the parameter to the box, never to the trace.
        if (CLAVE("Clave de Autorizacón de Dirección", text_parameter("Cli_Mot_Pend_Clave")) != 0) return kLevelNotify;
    }
    if (Request == InsertRecord) show("?CLIENTE:PORTAL", false);
    set_list_rows();
    // For an insertion opened with code 69, the client in GLO.ID_CLIENTE becomes the reference.
    // Its record is fetched into CLI2 before the questions, each of which can be declined on its
    // own.
    if (Request == InsertRecord && EventCode == 69) {
        CLI.ID_CLIENTE_REF = GLO.ID_CLIENTE.get();
        CLI2.clear();
        CLI2.ID_CLIENTE = static_cast<std::int32_t>(CLI.ID_CLIENTE_REF);
        CLIENTES2.access().TryFetch(CLI2_PORID);
        const auto ask = [](std::string_view question) {
            return rt::message(question, "Copiado de Datos", rt::Icon::Question, rt::kButtonYes | rt::kButtonNo,
                               rt::kButtonYes) == rt::kButtonYes;
        };
        // Nothing to copy (no reference client stored) is no failure: the form opens as it is.
        if (ask("¿ Desea copiar los telefonos desde el Cliente Referenciado ?")) copy_reference_data();
        if (ask("¿ Desea copiar el domicilio desde el Cliente Referenciado ?")) copy_reference_address();
    }
    if (Request == ViewRecord) show("?OK", false);
    // Started last, once the rows have their heights and the copied data is in place; the display
    // and refresh then show it all.
    start_list_objects();
    w.display();
    w.refresh();
    Dbg_Traza("Fin del init de Clientes:Ficha");
    return kLevelBenign;
}

// Which parts of the window the request opens or closes.
void ClientForm::set_request_states() {
    // Off for every request; only a change turns them on again below.
    for (std::string_view b : {"?TOMARFOTO", "?BOTON:BIOMETRICOS"}) enable(b, false);
    if (Request == InsertRecord) {
        CLI.ID_CLIENTE = 0;
        // Exactly 1 locks the code entry; other values leave it open.
        if (number_parameter("Skip_Cod_clte_alta") == 1) enable("?CLI:ID_CLIENTE", false);
        enable("?GROUP:ALTA", true);
        enable("?GROUP:BAJA", false);
        CLI.ID_USUARIO = Security_.CurrentUser(1);
        CLI.MERCADO = std::string("I");
        CLI.TIPO_PERSONA = std::string(rt::first_chars(text_parameter("Tipo_Persona"), 1));
        // Code 68 overrides the parameter's type, so the identity tab chosen later is
        // ?TAB:EMBARCACION.
        if (EventCode == 68) {
            CLI.TIPO_PERSONA = std::string("E");
            procedure_window().display();
        }
        for (std::string_view b : {"?BCONTRATOS", "?VENTASHIST", "?CUOTASHIST", "?TAB:SUCURSALES"}) enable(b, false);
    } else if (Request == ChangeRecord) {
        enable("?GROUP:BAJA", true);
        if (number_parameter("Cli_Fecha_Alta") == 0) enable("?GROUP:ALTA", false);
        for (std::string_view b : {"?TOMARFOTO", "?BOTON:BIOMETRICOS"}) enable(b, true);
    }
    // With a reference stored, a change can only remove it: the entry and its picker are locked
    // and the remove button is enabled. Every other case is the reverse.
    const bool referenced = Request == ChangeRecord && CLI.ID_CLIENTE_REF != 0;
    enable("?CLI:ID_CLIENTE_REF", !referenced);
    enable("?CALLLOOKUP:CLIREF", !referenced);
    enable("?ELIMINARCLIREF", referenced);
}

// The nine lists: row height 10 for the browses, automatic for the child lists, unless the
// installation sets one for all; and the lists' background.
void ClientForm::set_list_rows() {
    // Zero means no common height: child lists then get 0 and the others 10. A value of 14 gives
    // 14 to all nine.
    const std::int32_t height = static_cast<std::int32_t>(XPARAM.Get("Browse_Alto_Fila").integer());
    GLO.BROWSEALTOFILA = height;
    for (std::string_view l : kChildLists)
        if (rt::Control* c = control_of(l)) {
            c->row_height = height != 0 ? height : 0;
            c->background = 0xF0F0F0;
        }
    for (std::string_view l : kOtherLists)
        if (rt::Control* c = control_of(l)) {
            c->row_height = height != 0 ? height : 10;
            c->background = 0xF0F0F0;
        }
}

// The fingerprint and credential indicators. The client's id goes in as a parameter.
void ClientForm::show_fingerprints() {
    // Hidden first, so each indicator appears only when its query below finds something.
    show("?HUELLA", false);
    show("?CREDENCIAL", false);
    const db::Params id{std::int64_t{CLI.ID_CLIENTE}};
    Huellas = SQL_.FETCH(
        "SELECT count(ch.nro) FROM Clientes c inner join clientes_hd ch on c.id_cliente = ch.id_cliente "
        "where c.Id_cliente = ?", 1, id);
    Credencial = std::string(rt::first_chars(
        rt::clip(SQL_.FETCH("SELECT Credencial_Nro FROM Clientes where Id_cliente = ?", 1, id)), 32));
    // Text that does not start with a number counts as 0, and the list of fingers is then not
    // queried.
    const long n = std::atol(std::string(rt::clip(Huellas)).c_str());
    if (n != 0) {
        std::string fingers;
        // Zero means success for EXEC and a row for NEXT, so the loop ends at the first other
        // answer. Rows 2, 4 and 7 give "2,4,7".
        if (SQL_.EXEC("SELECT ch.nro FROM Clientes c inner join clientes_hd ch on c.id_cliente = ch.id_cliente "
                      "where c.Id_cliente = ? order by ch.nro ", id) == 0)
            while (SQL_.NEXT() == 0) fingers += (fingers.empty() ? "" : ",") + std::string(rt::clip(SQL_.COL(1)));
        // Outside the condition, so the query is closed even when EXEC fails.
        SQL_.CLOSE();
        if (rt::Control* c = control_of("?HUELLA")) {
            c->text = n == 1 ? "Tiene 1 huella dactilar registrada"
                             : "Tiene " + std::to_string(n) + " huellas dactilares registradas (" + fingers + " ) ";
            c->hidden = false;
        }
    }
    if (!Credencial.empty()) show("?CREDENCIAL", true);
}

}  // namespace clients::client_form
