// Clientes:Ficha:BaseDatos: the client form of installations with a database of streets. The
// address is a street code with house number and apartment; while the data are typed the form
// lists the stored clients with a similar name (homonyms) or on the same street from the same
// house number on (neighbours), so that nobody is entered twice.
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "clients/forms/addresses.h"
#include "clients/forms/reduced_client_form.h"
#include "clients/forms/reduced_forms.h"
#include "core/frame/frame.h"
#include "core/services/zorvo_file.h"
#include "outside/datos/client_services.h"
#include "outside/datos/globals.h"
#include "outside/datos/tables/clients.h"
#include "outside/datos/tables/personal.h"
#include "outside/datos/tables/reference.h"
#include "outside/runtime/keys.h"
#include "outside/runtime/picture.h"
#include "outside/runtime/text.h"
#include "reference/pickers/streets_zones.h"

namespace resources {

namespace {

using rt::button;
using rt::entry;
using rt::prompt;
using rt::string_ctl;

// The bound field comes from the label without its first character: "?CLI:NRO" is tied to
// "CLI:NRO". The label therefore has to be a question mark followed by the exact field name. The
// second e-mail entry, "?CLI:EMAIL:2", is built by hand for that reason. The prompt text serves as
// the tip; the visible caption is a separate control.
rt::ControlDecl field(const char* prompt_text, const char* label, const char* picture, int x, int y, int w) {
    return entry(label).with_use(std::string_view(label).substr(1)).with_picture(picture).at(x, y, w, 10).with_tip(prompt_text);
}
using clients::description;
using clients::look_up_button;

// Ten columns, in the order in which show_found() fills a row. They are all text columns, so dates
// and house numbers are turned into strings before they get here. A column added or moved has to
// change in both places.
constexpr const char* kSearchFormat =
    "90L(2)|M~Apellido y Nombres~@s100@40L(2)|M~F. Nac.~@s10@80L(2)|M~Direccion~@s100@30R(2)|M~Nro~@s10@"
    "30L(2)|M~Depto.~@s20@60L(2)|M~Localidad~@s100@30L(2)|M~Cp~@s10@40L(2)|M~Alta~@s10@"
    "40L(2)|M~Modificado~@s10@40L(2)|M~Baja~@s10@";

}  // namespace

// The constructor of FichaBaseDatos turns several of these labels into control numbers, and
// kFichaBaseDatos uses others for lookups and history. "?ListBusqueda" is bound to no field:
// show_found() writes its rows. The "?F4" and "?F6" buttons are also where the two keys are sent,
// so they are needed even by someone who works only with the keyboard.
const rt::Lazy<rt::WindowDecl> CLIENTES_FICHA_BASEDATOS([] { return rt::WindowDecl{
    .label = "CLIENTES_FICHA_BASEDATOS",
    .title = "Ficha del Cliente",
    .icon = {},
    .mdi = true,
    .resizable = true,
    .width = 420,
    .height = 330,
    .controls = {
        prompt("?Prompt:Codigo", "Código:").at(8, 6, 30, 10),
        entry("?CLI:ID_CLIENTE").with_use("CLI:ID_CLIENTE").with_picture("@n_6").as_read_only().at(40, 6, 36, 10),
        prompt("?Prompt:CodigoAnt", "Código Ant.:").at(82, 6, 44, 10),
        entry("?CLI:ID_CLIENTE_EXTERNO").with_use("CLI:ID_CLIENTE_EXTERNO").with_picture("@s14").at(128, 6, 60, 10),
        prompt("?Prompt:Alta", "Alta:").at(196, 6, 20, 10),
        entry("?CLI:FECHA_ALTA_D").with_use("CLI:FECHA_ALTA_D").with_picture("@d6").at(218, 6, 44, 10),
        prompt("?Prompt:Modif", "Modificado:").at(266, 6, 40, 10),
        entry("?CLI:FECHA_MODIF_D").with_use("CLI:FECHA_MODIF_D").with_picture("@d6").at(306, 6, 44, 10),
        prompt("?Prompt:Baja", "Baja:").at(354, 6, 20, 10),
        entry("?CLI:FECHA_BAJA_D").with_use("CLI:FECHA_BAJA_D").with_picture("@d6").at(374, 6, 44, 10),
        rt::sheet("?Sheet").at(4, 20, 412, 284).with({
            rt::tab("?Tab:General", "&1) General").with({
                rt::group("?Group:Contacto", "Contacto").at(8, 36, 200, 130).with({
                    prompt("?Prompt:Apellido", "Apellido:").at(12, 46, 44, 10),
                    field("Apellido", "?CLI:APELLIDO", "@s100", 58, 46, 146).as_required(),
                    prompt("?Prompt:Nombre", "Nombre:").at(12, 58, 44, 10),
                    field("Nombre", "?CLI:NOMBRE", "@s100", 58, 58, 146),
                    prompt("?Prompt:FechaNac", "Fecha Nac.:").at(12, 70, 44, 10),
                    field("Fecha de nacimiento", "?CLI:FECHA_NAC_D", "@d6", 58, 70, 44),
                    button("?Calendario", "...").with_icon("calendar.ico").at(104, 69, 12, 12),
                    clients::sex_option(12, 82, 190, 58, 46),
                    prompt("?Prompt:TipoDoc", "Tipo Doc.:").at(12, 96, 44, 10),
                    field("Tipo de documento", "?CLI:ID_TIPO_DOC", "@s3", 58, 96, 20),
                    look_up_button("?LookupDoc", 80, 95),
                    description("?DOCTIP:DESCRIPCION", 94, 96, 110),
                    prompt("?Prompt:DocNro", "Doc. Nro.:").at(12, 108, 44, 10),
                    field("Número de documento", "?CLI:DOC_NRO", "@n-14", 58, 108, 60),
                    prompt("?Prompt:Telefono", "Telefono:").at(12, 120, 44, 10),
                    field("Teléfono", "?CLI:TELEFONO", "@s255", 58, 120, 146),
                    prompt("?Prompt:Email2", "E-mail:").at(12, 132, 44, 10),
                    entry("?CLI:EMAIL:2").with_use("CLI:EMAIL").with_picture("@s255").at(58, 132, 146, 10),
                }),
                rt::group("?Group:Direccion", "Dirección").at(212, 36, 200, 130).with({
                    prompt("?Prompt:Calle", "Calle:").at(216, 46, 40, 10),
                    field("Calle", "?CLI:ID_CALLE", "@n-14", 258, 46, 40),
                    look_up_button("?LookupCalle", 300, 45),
                    string_ctl("?CAL:NOMBRE", "").with_use("CAL:NOMBRE").with_picture("@s80").at(314, 46, 94, 10),
                    prompt("?Prompt:Nro", "Nro:").at(216, 58, 40, 10),
                    field("Número", "?CLI:NRO", "@n-14", 258, 58, 40),
                    prompt("?Prompt:Depto", "Depto.:").at(302, 58, 28, 10),
                    field("Departamento", "?CLI:DEPTO", "@s10", 332, 58, 40),
                    prompt("?Prompt:Entre1", "Entre Calle 1:").at(216, 70, 40, 10),
                    field("Entre calle 1", "?CLI:ENTRE_CALLE_1", "@s35", 258, 70, 150),
                    prompt("?Prompt:Entre2", "Entre Calle 2:").at(216, 82, 40, 10),
                    field("Entre calle 2", "?CLI:ENTRE_CALLE_2", "@s35", 258, 82, 150),
                    prompt("?Prompt:Cp", "Cp:").at(216, 94, 40, 10),
                    field("Código postal", "?CLI:CP", "@s10", 258, 94, 50),
                    prompt("?Prompt:Pais", "País:").at(216, 106, 40, 10),
                    field("País", "?CLI:ID_PAIS", "@s3", 258, 106, 20),
                    description("?PAI:DESCRIPCION", 282, 106, 126),
                    prompt("?Prompt:Provincia", "Provincia:").at(216, 118, 40, 10),
                    field("Provincia", "?CLI:ID_PROVINCIA", "@s3", 258, 118, 20),
                    description("?PROV:DESCRIPCION", 282, 118, 126),
                    prompt("?Prompt:Localidad", "Localidad:").at(216, 130, 40, 10),
                    field("Localidad", "?CLI:ID_LOCALIDAD", "@n5", 258, 130, 30),
                    description("?LOC:DESCRIPCION", 292, 130, 116),
                    prompt("?Prompt:Plano", "Plano Nro.:").at(216, 142, 40, 10),
                    field("Plano", "?CLI:PLANO_NRO", "@s10", 258, 142, 44),
                    prompt("?Prompt:Matriz", "Matriz:").at(306, 142, 28, 10),
                    field("Matriz", "?CLI:PLANO_MATRIZ", "@s10", 336, 142, 44),
                    look_up_button("?Plano", 382, 141),
                }),
                rt::list("?ListBusqueda").with_format(kSearchFormat).at(8, 170, 404, 128),
            }),
            rt::tab("?Tab:Mas", "&2) Más").with({
                clients::email_group(8, 36, 404, 150),
                prompt("?Prompt:Fax", "Fax/s:").at(10, 232, 60, 10),
                rt::control(rt::ctl::Text, "?CLI:FAX").with_use("CLI:FAX").at(72, 232, 330, 30),
                prompt("?Prompt:Web", "Página Web:").at(10, 268, 60, 10),
                entry("?CLI:WEB").with_use("CLI:WEB").with_picture("@s253").at(72, 268, 330, 10),
            }),
            rt::tab("?Tab:Observaciones", "&3) Observaciones").with({
                rt::control(rt::ctl::Text, "?CLI:OBSERVACION").with_use("CLI:OBSERVACION").at(10, 40, 396, 256),
            }),
        }),
        button("?EnviarMail", "&Enviar Mail").at(4, 310, 50, 14),
        button("?F4", "[F4] - Mostrar Nombre Similares").at(58, 310, 110, 14),
        button("?F6", "[F6] - Mostrar Direcciones Similares").at(172, 310, 120, 14),
        button("?Aceptar", "Aceptar").with_icon("aceptar.ico").as_default().at(308, 310, 52, 14),
        button("?Cancelar", "Cancelar").with_icon("cancelar.ico").at(364, 310, 52, 14),
    },
}; });

}  // namespace resources

namespace {

using reference::lookup;

// Describes the form to the base class. It starts from the tables, lookups, key and actions the
// reduced client forms share, and adds what the street database needs: the second client buffer
// and the street lookup.
const rt::Lazy<reference::MasterDetailDesc> kFichaBaseDatos([] { return reference::MasterDetailDesc{
    .form = {.procedure = "Clientes:Ficha:BaseDatos",
             .window = &resources::CLIENTES_FICHA_BASEDATOS,
             .table = &Clientes,
             .more_tables = [] {
                 // CLIENTES2 is added because the searches read stored clients into its buffer.
                 // Reading them through Clientes would overwrite the client being typed.
                 auto t = clients::reduced_form_tables();
                 t.push_back(&CLIENTES2);
                 return t;
             }(),
             .ditto_record = reference::ditto_record<Clientes_Record>,
             .lookups = [] {
                 // The pickers are numbered in sequence: 1 for the document type, 2 for the
                 // street, and the places from 3 on. A lookup put in between means moving the
                 // numbers after it.
                 std::vector<reference::LookupDesc> l{clients::document_lookup(1, "?LookupDoc"),
                                                      lookup("?CLI:ID_CALLE", "?LookupCalle", CAL_PORCALLE)
                                                          .copy("CLI:ID_CALLE", "CAL:ID_CALLE")
                                                          .picker(2, clients::pick<Tab_Calles_Elegir>)
                                                          .entry_reset_forced()};
                 // The shared place lookups are moved to the end of the list, after the street
                 // that decides their values.
                 for (reference::LookupDesc& p : clients::place_lookups(3, "", "", "")) l.push_back(std::move(p));
                 return l;
             }(),
             .new_key = clients::kNewClientKey,
             .actions = clients::kClientActions,
             .first_field = "?CLI:APELLIDO"},
    .history = {"?CLI:APELLIDO", "?CLI:NOMBRE", "?CLI:FECHA_NAC_D", "?CLI:SEXO", "?CLI:ID_TIPO_DOC", "?CLI:DOC_NRO",
                "?CLI:TELEFONO", "?CLI:EMAIL", "?CLI:EMAIL:2", "?CLI:ID_CALLE", "?CLI:NRO", "?CLI:DEPTO",
                "?CLI:ENTRE_CALLE_1", "?CLI:ENTRE_CALLE_2", "?CLI:CP", "?CLI:ID_PAIS", "?CLI:ID_PROVINCIA",
                "?CLI:ID_LOCALIDAD", "?CLI:PLANO_NRO", "?CLI:PLANO_MATRIZ", "?CLI:FAX", "?CLI:WEB", "?CLI:OBSERVACION",
                "?CLI:ID_CLIENTE", "?CLI:ID_CLIENTE_EXTERNO", "?CLI:FECHA_ALTA_D", "?CLI:FECHA_MODIF_D", "?CLI:FECHA_BAJA_D"},
    .children = {clients::email_list()},
}; });

// One client found by a search (Loc:Q).
struct Found {
    // Holds the client's RAZON_SOCIAL, not the surname field. search() fills the struct by
    // position, so the members have to stay in the order of its push_back.
    std::string Ape_Nom;
    rt::Date FechaNac = 0;
    std::string Dir;
    std::int32_t Nro = 0;
    std::string Depto, Loc, Cp;
    rt::Date Alta = 0, Modif = 0, Baja = 0;
};

// A date of 0 gives an empty text, so that a client who has not left shows a blank cell in the
// list.
std::string date_text(rt::Date d) { return d == 0 ? std::string() : rt::format(rt::Value(static_cast<long long>(d)), "@d6"); }

// Adds the two searches to the reduced client form. An accepted field or button leads to
// homonym_search() or neighbour_search(); each builds a condition, has search() collect the
// clients in found_, sorts them and calls show_found(). The two share found_ and the one list, so
// the latest search replaces the result of the one before.
class FichaBaseDatos : public clients::ReducedClientForm {
public:
    FichaBaseDatos() : ReducedClientForm(kFichaBaseDatos, {.type_rights_at_save = false, .main_address_texts = false}) {
        // The labels are resolved to numbers once, so that TakeAccepted() can compare them with
        // the accepted field directly.
        search_list_ = control("?ListBusqueda");
        surname_ = control("?CLI:APELLIDO");
        name_ = control("?CLI:NOMBRE");
        street_ = control("?CLI:ID_CALLE");
        street_button_ = control("?LookupCalle");
        number_ = control("?CLI:NRO");
        apartment_ = control("?CLI:DEPTO");
        homonyms_ = control("?F4");
        neighbours_ = control("?F6");
    }

    int TakeAccepted() override {
        // Read before the base class runs, so that the tests below look at the control that was
        // accepted.
        const int c = field();
        const int rc = ReducedClientForm::TakeAccepted();
        // No control is concerned. Leaving here also keeps a member that is still 0 from matching.
        if (c == 0) return rc;
        if (c == surname_ || c == name_ || c == homonyms_) {
            // A key press can come while an entry is still being typed in. Update() brings that
            // text into CLI, so the search uses what is on the screen.
            if (c == homonyms_) Update();
            homonym_search();
        } else if ((c == street_ && rc == classlib::kLevelBenign) || c == street_button_ || c == number_ ||
                   c == apartment_ || c == neighbours_) {
            if (c == neighbours_) Update();
            // Only a change of street alters the places; house number and apartment lead straight
            // to the search. The street entry gets here only when the base class accepted it,
            // while its lookup button does so whatever the answer was.
            if ((c == street_ || c == street_button_) && CLI.ID_CALLE != 0) places_from_street();
            neighbour_search();
        }
        return rc;
    }

    // F4 and F6 are turned into an Accepted event on their buttons, so that key and click take the
    // same way through TakeAccepted(), including its Update(). The key is then used up and does
    // not reach the base class.
    int TakeWindowEvent() override {
        const rt::Event& e = event();
        if (e.event == rt::event::AlertKey && (e.keycode == rt::F4Key || e.keycode == rt::F6Key)) {
            procedure_window().post(rt::event::Accepted, e.keycode == rt::F4Key ? homonyms_ : neighbours_);
            return classlib::kLevelNotify;
        }
        return ReducedClientForm::TakeWindowEvent();
    }

    // Closes what BeforeRegistration() opened, before the base class takes the form down.
    int Kill() override {
        reader_.Close();
        reader_.Destruct();
        return ReducedClientForm::Kill();
    }

protected:
    void BeforeRegistration() override {
        ReducedClientForm::BeforeRegistration();
        // The keys have to be alerted for the window to report them as AlertKey events, which
        // TakeWindowEvent() waits for.
        procedure_window().alert(rt::F4Key);
        procedure_window().alert(rt::F6Key);
        if (rt::Control* list = procedure_window().control(search_list_)) {
            // The row height follows the global setting; 0 means it is not set and gives 10.
            list->row_height = GLO.BROWSEALTOFILA != 0 ? static_cast<std::int32_t>(GLO.BROWSEALTOFILA) : 10;
            list->background = 0xF0F0F0;
        }
        // The reader has to know its file before Open(). With CLIENTES2 its records arrive in CLI2
        // and leave CLI alone.
        reader_.FileMgr = &Access_CLIENTES2;
        reader_.Open();
    }

    // The address is written from the street before the family's checks.
    int SaveChecks() override {
        // The full name is built first as well, so that the checks of the base class see the name
        // and address in their final form.
        build_company_name();
        CLI_CARGARDIR();
        return ReducedClientForm::SaveChecks();
    }

private:
    // The street decides country, province and locality: they show as soon as it is chosen.
    void places_from_street() {
        // Loads the places into CLI; a street that is not found leaves the former ones.
        // Reset(true) then brings the window into line with the buffer.
        CLI_CARGARDIR();
        Reset(true);
    }

    // Every client the reader's condition selects, each with its address from its street.
    void search(const std::string& condition, const db::Params& params) {
        // Emptied before the query, so that a failing one leaves an empty list and not the clients
        // of an earlier search.
        found_.clear();
        // The global receives the condition with its question marks; the values travel separately
        // in params.
        GLO.FILTRO = condition;
        if (reader_.Query(condition, params) != 0) return;
        while (reader_.Next() == 0) {
            // Has to come before the push_back, which reads the address and locality it writes
            // into CLI2. It runs a statement of its own for each client with a street code, so a
            // wide search costs one more query per row. A client without a street code keeps its
            // stored address.
            CLI2_CARGARDIR();
            found_.push_back({std::string(rt::clip(CLI2.RAZON_SOCIAL.get().text())), rt::Date(CLI2.FECHA_NAC_D),
                              std::string(rt::clip(CLI2.DIRECCION.get().text())), static_cast<std::int32_t>(CLI2.NRO),
                              std::string(rt::clip(CLI2.DEPTO.get().text())),
                              std::string(rt::clip(CLI2.LOCALIDAD_DESCRIP.get().text())),
                              std::string(rt::clip(CLI2.CP.get().text())), rt::Date(CLI2.FECHA_ALTA_D),
                              rt::Date(CLI2.FECHA_MODIF_D), rt::Date(CLI2.FECHA_BAJA_D)});
        }
    }

    void homonym_search() {
        const std::string surname(rt::clip(CLI.APELLIDO.get().text())), name(rt::clip(CLI.NOMBRE.get().text()));
        found_.clear();
        // Without a surname there is no search, even if a first name is typed: the pattern would
        // be a bare "%", which fits any surname. The list is then shown empty.
        if (!surname.empty()) {
            // Similar means beginning with the same letters. The surname "Per" is bound as "Per%"
            // and finds "Perez" and "Pereyra"; with the first name "An" the second pattern "An%"
            // narrows that to names such as "Ana" and "Andrea". The typed texts are bound as
            // values and do not become part of the statement.
            std::string condition = "Apellido LIKE ?";
            db::Params params{surname + "%"};
            if (!name.empty()) {
                condition += " AND Nombre LIKE ?";
                params.push_back(name + "%");
            }
            search(condition, params);
        }
        // By name first, so that namesakes stand together and their addresses tell them apart.
        std::sort(found_.begin(), found_.end(), [](const Found& a, const Found& b) {
            return std::tie(a.Ape_Nom, a.Dir, a.Nro, a.Depto) < std::tie(b.Ape_Nom, b.Dir, b.Nro, b.Depto);
        });
        show_found();
    }

    void neighbour_search() {
        found_.clear();
        // A street code of 0 means no street has been chosen, and the list stays empty. Otherwise
        // the house number is the lower limit: with 1200 typed, 1200 and 1250 are listed and 1180
        // is not. While the number is still 0, the whole street from 0 up is listed.
        if (CLI.ID_CALLE != 0)
            search("Id_Calle = ? AND Nro >= ?",
                   {static_cast<std::int64_t>(CLI.ID_CALLE), static_cast<std::int64_t>(CLI.NRO)});
        // The same keys as for homonyms, but with the address leading and the name last, so that
        // people living at one address stand together.
        std::sort(found_.begin(), found_.end(), [](const Found& a, const Found& b) {
            return std::tie(a.Dir, a.Nro, a.Depto, a.Ape_Nom) < std::tie(b.Dir, b.Nro, b.Depto, b.Ape_Nom);
        });
        // The postal code is worked out again from street, number and apartment on each of these
        // searches, even when no neighbour is found, and replaces the one in the buffer. It comes
        // before show_found(), whose display() puts it on the screen.
        CLI.CP.set(CP(static_cast<std::int32_t>(CLI.ID_CALLE), static_cast<std::int32_t>(CLI.NRO),
                      rt::clip(CLI.DEPTO.get().text())));
        show_found();
    }

    void show_found() {
        rt::Control* list = procedure_window().control(search_list_);
        // Without the list control there is nothing to fill, and the window is not redrawn.
        if (!list) return;
        list->rows.clear();
        // The cells follow the column order of kSearchFormat.
        for (const Found& f : found_)
            list->rows.push_back({f.Ape_Nom, date_text(f.FechaNac), f.Dir, std::to_string(f.Nro), f.Depto, f.Loc, f.Cp,
                                  date_text(f.Alta), date_text(f.Modif), date_text(f.Baja)});
        // Rows count from 1, so the first one found is selected; 0 stands for no selection in an
        // empty list.
        list->selected = list->rows.empty() ? 0 : 1;
        procedure_window().display();
    }

    // Open from BeforeRegistration() until Kill(); search() relies on that.
    core::ZorvoFile reader_;
    // Result of the latest search, kept in the order shown.
    std::vector<Found> found_;
    // Control numbers set by the constructor; 0 until then.
    int search_list_ = 0, surname_ = 0, name_ = 0, street_ = 0, street_button_ = 0, number_ = 0, apartment_ = 0;
    int homonyms_ = 0, neighbours_ = 0;
};

}  // namespace

// Takes no description here, unlike other window procedures, because the form's constructor passes
// kFichaBaseDatos to its base class itself.
void Clientes_Ficha_BaseDatos() { core::run_window_procedure<FichaBaseDatos>(); }
