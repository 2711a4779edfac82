/*
 * Runs three client pickers over the aliases CLIENTES2 and CLIENTES3 with one class, their
 * differences held in Twin constants. window_of() and desc_of() turn a twin into a window and a
 * browse description, which AliasPicker runs. It adds F3 and F10, a calendar for the birth date
 * and the reading of credentials. The keys post Accepted to a button, so keys and clicks meet in
 * TakeAccepted(). A reading ends in filter_by_reading(), which stores the number in
 * LOC:Credencial_Nro and filters the list by it.
 */
#include "client_selection/pickers/alias_pickers.h"

#include <string>
#include <string_view>

#include "client_selection/pickers/simple_picker.h"
#include "client_selection/restriction.h"
#include "clients/pickers/reference_pickers.h"
#include "core/services/calendar.h"
#include "core/services/parameters.h"
#include "core/services/trace.h"
#include "outside/classlib/locators.h"
#include "outside/datos/tables/clients.h"
#include "outside/runtime/keys.h"
#include "outside/runtime/lazy.h"
#include "outside/runtime/text.h"
#include "reference/families/select_browse.h"
#include "reference/pickers/quick_window.h"

namespace {

using pickers::on;
using reference::tab;

constexpr std::string_view kCalendarHint = "Presione F3 para ver el calendario.";
constexpr std::string_view kTrace = "APP: MOLTRA.APP. Proc: Clientes2:Elegir. Embed: ";
// Tab positions count from 1 and are compared with current_tab(): &A is the tenth tab, so &B is
// 11. A tab inserted before them shifts both numbers.
constexpr int kBirthTab = 11;
constexpr int kCredentialTab = 12;

// The keys of one alias, in the tabs' order of use.
struct Keys {
    // Eleven keys serve thirteen tabs, because razon orders tabs 1, 2 and 4. The constants below
    // fill the members by position, and as they share one type the compiler would accept two keys
    // swapped.
    const datos::Key& razon;
    const datos::Key& id;
    const datos::Key& external;
    const datos::Key& type;
    const datos::Key& fantasy;
    const datos::Key& address;
    const datos::Key& collection_address;
    const datos::Key& phone;
    const datos::Key& birth;
    const datos::Key& credential;
    const datos::Key& document;
};

// What sets the three pickers apart.
struct Twin {
    std::string_view procedure;
    std::string_view label;
    std::string_view title;
    const datos::TableDef& table;
    // named() puts this before the column names, so the same code reaches either alias; it must
    // belong to `table`.
    std::string_view prefix;
    Keys keys;
    std::string_view filter;   // the tabs' own filter
    bool every_tab;            // on all thirteen tabs, else not on those that list inactive clients too
    // The first picker's ways: the row icons, the buttons "Leer Credencial" and "Leer Chip", the
    // traces and the reading of "Creden_Mifare" at opening. Without them one button reads with
    // the reader the parameter names at each press.
    bool by_button;
};

const Twin kClientes2{"Clientes2:Elegir", "CLIENTES2$ELEGIR", "Elegir un Cliente", CLIENTES2, "CLI2",
                      {CLI2_PORRAZON, CLI2_PORID, CLI2_PORIDEXT, CLI2_PORTIPO, CLI2_PORFANTRAZ, CLI2_PORDOM,
                       CLI2_PORDIRCOB, CLI2_PORTELRAZID, CLI2_PORFECHANAC, CLI2_PORCRED, CLI2_PORNRODOC},
                      "(CLI2:Activo = 1)", false, true};
// Takes its keys from kClientes2, so it must stay below that constant. Id_Cliente_Ref = 0 keeps
// only the clients that refer to no other, and every_tab applies this to the thirteen tabs.
const Twin kTitulares2{"Clientes_Titulares2:Elegir", "CLIENTES_TITULARES2$ELEGIR", "Elegir un Cliente de Referencia",
                       CLIENTES2, "CLI2", kClientes2.keys, "(CLI2:Activo = 1 and Cli2:Id_Cliente_Ref = 0)", true, true};
const Twin kClientes3{"Clientes3:Elegir", "CLIENTES3$ELEGIR", "Elegir un Cliente", CLIENTES3, "CLI3",
                      {CLI3_PORRAZON, CLI3_PORID, CLI3_PORIDEXT, CLI3_PORTIPO, CLI3_PORFANTRAZ, CLI3_PORDOM,
                       CLI3_PORDIRCOB, CLI3_PORTELRAZID, CLI3_PORFECHANAC, CLI3_PORCRED, CLI3_PORNRODOC},
                      "(CLI3:Activo = 1)", false, false};

std::string_view named(const Twin& t, std::string_view name) { return pickers::field(t.prefix, name); }
// Entries are created and later looked up through this function, so the labels on both sides
// agree.
std::string entry_label(const Twin& t, std::string_view name) { return "?" + std::string(named(t, name)); }

rt::WindowDecl window_of(const Twin& t) {
    const std::string format =
        std::string(t.by_button ? "25R(2)|_M~Activo~I@n3B@" : "25R(2)|_M~Activo~@n3B@") +
        "36R(2)|_M~Código~C(0)@n9@100L(2)|_M~Razón Social~@s100@" +
        (t.by_button ? "71R(2)|_M~Nro Documento~R(12)@n-27.0@50L(2)|_M~Nombre Fantasía~@s100@"
                     : "71R(2)|_M~Nro Documento~R(1)@n-27.0@53L(2)|_M~Nombre Fantasía~@s100@") +
        "56R(2)|_M~Código Anterior~C(0)@s14@52R(2)|_M~Cuit~C(0)@P##-########-#PB@32C(2)|_M~Iva~C(0)@s3@"
        "100L(2)|_M~Direccion~@s100@100L(2)|_M~Telefono~@s255@";
    pickers::Tab credential = on("&C) Credencial");
    if (t.by_button) {
        // The chip button starts hidden; AddToolbarTargets() shows it when the parameter is 1.
        credential.control(rt::button("?LeerCredencial", "Leer Credencial").with_icon("Lector.ico").at(10, 150, 70, 14))
            .control(rt::button("?LeerChip", "Leer Chip").with_icon("Tags.ico").as_hidden().at(84, 150, 56, 14));
    } else {
        credential.control(rt::button("?IniciarLectura", "[F3] - Iniciar Lectura").at(10, 150, 90, 14));
    }
    // The clearing button starts 4 units after the button before it: 84 + 56 + 4 = 144 with two
    // buttons, 10 + 90 + 4 = 104 with one. The first entry is the tab's search field; the
    // read-only one shows the number the list is filtered by.
    credential.control(rt::button("?LimpiarFiltro", "Limpiar Filtro").at(t.by_button ? 144 : 104, 150, 60, 14))
        .control(rt::entry(entry_label(t, "CREDENCIAL_NRO")).with_use(named(t, "CREDENCIAL_NRO")).with_picture("@s30")
                     .at(10, 166, 124, 10))
        .control(rt::prompt("", "Filtro Actual:").at(140, 166, 48, 10))
        .control(rt::entry("?LOC:Credencial_Nro").with_use("LOC:Credencial_Nro").with_picture("@s30").as_read_only()
                     .at(190, 166, 124, 10));
    return pickers::quick_window({
        .label = std::string(t.label),
        .title = std::string(t.title),
        .format = format,
        .select_text = "&Elegir",
        .tabs = {
            on("&1 - Por Razón Social").entry(named(t, "RAZON_SOCIAL"), "@s100"),
            on("&2 - (*)").entry(named(t, "RAZON_SOCIAL"), "@s100"),
            on("&3 - Por Código").entry(named(t, "ID_CLIENTE"), "@n9"),
            on("&4 - Por Razón Social (Incluye Inactivos)").entry(named(t, "RAZON_SOCIAL"), "@s100"),
            on("&5 - Código Anterior").entry(named(t, "ID_CLIENTE_EXTERNO"), "@s14"),
            on("&6 - Por Tipo / Categoría")
                .button("?ElegirTipo", "Elegir &Tipo")
                .control(rt::entry("?CLIT:DESCRIPCION").with_use("CLIT:DESCRIPCION").with_picture("@s50").as_read_only()
                             .at(94, 156, 120, 10)),
            on("&7 - Nombre de Fantasía (*)").entry(named(t, "NOMBRE_FANTASIA"), "@s100"),
            on("&8) Por Dirección (*)").entry(named(t, "DIRECCION"), "@s100"),
            on("&9) Por Direccion Cob."),
            on("&A) Por Telefonos (*)").entry(named(t, "TELEFONO"), "@s255"),
            on("&B) Por Fecha de Nacimiento")
                .prompt("Fecha Nacimiento:")
                .control(rt::entry(entry_label(t, "FECHA_NAC_D")).with_use(named(t, "FECHA_NAC_D")).with_picture("@d6b")
                             .with_tip(kCalendarHint).with_msg(kCalendarHint).at(74, 156, 48, 10))
                .control(rt::button("?Calendario", "").with_icon("CALENDAR.ICO").with_tip(kCalendarHint)
                             .with_msg(kCalendarHint).at(124, 155, 14, 12)),
            std::move(credential),
            on("Por Nro Documento").entry(named(t, "DOC_NRO"), "@n-14"),
        },
    });
}

class AliasPicker final : public reference::SelectBrowse {
public:
    // The three columns must exist in the twin's table, because the lookups are dereferenced at
    // once. The twin is kept by reference and has to outlive the picker, as the constants above
    // do.
    AliasPicker(const reference::SelectBrowseDesc& desc, const Twin& twin)
        : SelectBrowse(desc),
          twin_(twin),
          active_(*twin.table.buffer().find(named(twin, "ACTIVO"))),
          credential_(*twin.table.buffer().find(named(twin, "CREDENCIAL_NRO"))),
          birth_(*twin.table.buffer().find(named(twin, "FECHA_NAC_D"))) {}

protected:
    void AddLeadingFields() override {
        // Added first because the format opens with Activo, ahead of the nine columns in the
        // description.
        BrowseList.AddField(active_);
        // An inactive client (0) gets icon 2, any other value icon 1.
        if (twin_.by_button)
            BrowseList.AddField("Loc:Ico", [this] { return rt::Value(active_.get().integer() == 0 ? 2LL : 1LL); });
    }

    void AddToolbarTargets() override {
        SelectBrowse::AddToolbarTargets();
        rt::Window& w = procedure_window();
        // Without these alerts the two keys would not reach TakeWindowEvent() as AlertKey events.
        w.alert(rt::F3Key);
        w.alert(rt::F10Key);
        // The third picker must leave here, since desc_of() declares LOC:Parametro_Creden_Mifare
        // only for the by_button twins.
        if (!twin_.by_button) return;
        const long long mifare = local("LOC:Parametro_Creden_Mifare")->integer();
        Dbg_Traza(std::string(kTrace) + "Init(Accepted). LOC:Parametro_Creden_Mifare: " + std::to_string(mifare));
        if (rt::Control* chip = w.find("?LeerChip"); chip && mifare == 1) chip->hidden = false;
        w.refresh();
    }

    int TakeSelected() override {
        // Entering the birth date gives F3 to the calendar, until the entry is accepted or the
        // calendar returns.
        if (is(field(), entry_label(twin_, "FECHA_NAC_D"))) calendar_key_ = true;
        return SelectBrowse::TakeSelected();
    }

    int TakeWindowEvent() override {
        const rt::Event& e = event();
        if (e.event == rt::event::AlertKey && e.keycode == rt::F10Key) {
            post_accepted(description().select);
            return classlib::kLevelNotify;
        }
        if (e.event == rt::event::AlertKey && e.keycode == rt::F3Key) {
            // The tab is tested along with the flag: if the flag is still set on tab 12, the first
            // test fails and F3 starts a reading. On the other tabs F3 posts nothing, yet the
            // return below still keeps it from the base class.
            if (calendar_key_ && current_tab() == kBirthTab) post_accepted("?Calendario");
            else if (current_tab() == kCredentialTab) post_accepted(twin_.by_button ? "?LeerCredencial" : "?IniciarLectura");
            return classlib::kLevelNotify;
        }
        return SelectBrowse::TakeWindowEvent();
    }

    int TakeAccepted() override {
        // The base class acts first, and its result is returned whatever the branches below do.
        const int rc = SelectBrowse::TakeAccepted();
        const int control = field();
        if (control == 0) return rc;
        if (is(control, entry_label(twin_, "FECHA_NAC_D"))) {
            calendar_key_ = false;
        } else if (is(control, "?Calendario")) {
            Update();
            // The date in the field is handed to the calendar and its answer replaces it;
            // display() then draws the new value.
            birth_.set(rt::Value(static_cast<long long>(Calendario(static_cast<rt::Date>(birth_.get().integer()), "Calendario"))));
            calendar_key_ = false;
            procedure_window().display();
        } else if (is(control, "?ElegirTipo")) {
            Update();
            // The picker takes its mode from this global, so it is set just before the call.
            GlobalRequest = SelectRecord;
            Clientes_Tipos_Elegir();
            procedure_window().display();
        } else if (is(control, "?LeerCredencial")) {
            Update();
            Dbg_Traza(std::string(kTrace) + "Cred(Accepted). Ingreso a Procedimiento");
            // Only this reading also copies the number into the tab's search entry; the other two
            // pass false and show it in the read-only one.
            filter_by_reading(client_selection::read_credential, "Cred(Accepted)", true);
        } else if (is(control, "?LeerChip")) {
            Dbg_Traza(std::string(kTrace) + "btnLeerChipCredencial(Accepted). Ingreso a Procedimiento");
            filter_by_reading(client_selection::read_chip_card, "btnLeerChipCredencial(Accepted)", false);
        } else if (is(control, "?IniciarLectura")) {
            Update();
            const bool chip = XPARAM.Get("Creden_Mifare").integer() == 1;
            filter_by_reading(chip ? client_selection::read_chip_card : client_selection::read_credential, {}, false);
        } else if (is(control, "?LimpiarFiltro")) {
            Update();
            *local("LOC:Credencial_Nro") = rt::Value(std::string());
            // The search text has to go together with the filter, or the tab's locator would still
            // hold the old number.
            if (classlib::LocatorClass* locator = BrowseList.Locator()) locator->Shadow.clear();
            // An empty filter under the same id removes the condition of the reading and leaves
            // the tab's own filter in force.
            BrowseList.SetFilter("", kCredentialFilter);
            reload();
        }
        return rc;
    }

private:
    static constexpr std::string_view kCredentialFilter = "Credencial";

    bool is(int control, std::string_view label) {
        // A label the window does not have gives false, so TakeAccepted() can test the buttons of
        // both kinds of window in one chain.
        const rt::Control* c = procedure_window().find(label);
        return c && c->number == control;
    }
    void post_accepted(std::string_view label) {
        // A hidden or disabled button does not answer to its key either. Posting the event,
        // instead of calling the branch, sends it through TakeAccepted() like a click.
        if (const rt::Control* c = procedure_window().find(label); c && !c->hidden && !c->disabled)
            procedure_window().post(rt::event::Accepted, c->number);
    }

    void reload() {
        // The rows are refilled before the focus moves to the list and the window is drawn, so the
        // screen shows the new selection.
        BrowseList.ResetQueue(classlib::kResetDone);
        rt::Window& w = procedure_window();
        w.select(list_control());
        w.display();
    }

    // The number read filters tab 12, bound beside the tab's own filter; nothing read changes
    // nothing. `embed` names the traces (none without it); `shown` copies the number into the
    // tab's entry.
    void filter_by_reading(std::string (*read)(), std::string_view embed, bool shown) {
        // The old search text is dropped and the window redrawn before read() is called, so the
        // screen is up to date while the reader works.
        classlib::LocatorClass* locator = BrowseList.Locator();
        if (locator) locator->Shadow.clear();
        procedure_window().select(list_control());
        procedure_window().display();
        // At most 30 characters are kept, the size of the @s30 entries: a reading of 34 loses its
        // last 4. Clipping then removes trailing blanks, so a reading of blanks alone counts as
        // empty.
        const std::string number(rt::clip(read().substr(0, 30)));
        if (!embed.empty()) Dbg_Traza(std::string(kTrace) + std::string(embed) + ". Loc:Credencial_Nro: " + number);
        if (number.empty()) return;
        *local("LOC:Credencial_Nro") = rt::Value(number);
        if (shown) credential_.set(rt::Value(number));
        if (locator) locator->Shadow = number;
        // The filter names the local and not its value, so the number needs no quoting, but the
        // local must be set before reload() runs the filter. The equals sign asks for the whole
        // number, not a part of it.
        BrowseList.SetFilter("(" + std::string(named(twin_, "Credencial_Nro")) + " = LOC:Credencial_Nro)", kCredentialFilter);
        reload();
    }

    const Twin& twin_;
    datos::Field& active_;
    datos::Field& credential_;
    datos::Field& birth_;
    bool calendar_key_ = false;   // F3 is the calendar's while the birth date has the focus
};

reference::SelectBrowseDesc desc_of(const Twin& t, rt::LazyPtr<rt::WindowDecl> window) {
    // Adds the twin's filter unless the tab lists inactive clients and every_tab is off. Tab 11
    // passes true, so kClientes2 leaves it unfiltered while kTitulares2 filters it; tab 1 passes
    // false and is filtered in the three pickers.
    auto own = [&t](reference::TabDesc d, bool lists_inactive) {
        if (t.every_tab || !lists_inactive) d.filter(t.filter);
        return d;
    };
    const Keys& k = t.keys;
    // The columns follow the format in window_of() after Activo, and the tabs follow its tab list,
    // so a change of order belongs in both. ACTIVO and CREDENCIAL_NRO are hot fields because
    // AliasPicker uses them though no listed column carries them.
    reference::SelectBrowseDesc d{
        .procedure = t.procedure,
        .window = window,
        .table = &t.table,
        .uses = {&Clientes_Tipos},
        .columns = {named(t, "ID_CLIENTE"), named(t, "RAZON_SOCIAL"), named(t, "DOC_NRO"), named(t, "NOMBRE_FANTASIA"),
                    named(t, "ID_CLIENTE_EXTERNO"), named(t, "CUIT"), named(t, "ID_IVA"), named(t, "DIRECCION"),
                    named(t, "TELEFONO")},
        .hot_fields = {named(t, "ACTIVO"), named(t, "ID_TIPO_CLI"), named(t, "FECHA_NAC"), named(t, "CREDENCIAL_NRO")},
        .tabs = {
            own(tab("&1 - Por Razón Social").key(k.razon).incremental_locator(named(t, "RAZON_SOCIAL")).ignore_case(), false),
            own(tab("&2 - (*)").key(k.razon).filter_locator(named(t, "RAZON_SOCIAL")).ignore_case().contains(), false),
            own(tab("&3 - Por Código").key(k.id).entry_locator(named(t, "ID_CLIENTE")), false),
            own(tab("&4 - Por Razón Social (Incluye Inactivos)").key(k.razon).filter_locator(named(t, "RAZON_SOCIAL")).ignore_case(),
                true),
            own(tab("&5 - Código Anterior").key(k.external).filter_locator(named(t, "ID_CLIENTE_EXTERNO")), false),
            own(tab("&6 - Por Tipo / Categoría").key(k.type).without_entry(), false),
            own(tab("&7 - Nombre de Fantasía (*)").key(k.fantasy).filter_locator(named(t, "NOMBRE_FANTASIA")).ignore_case().contains(),
                false),
            own(tab("&8) Por Dirección (*)").key(k.address).filter_locator(named(t, "DIRECCION")).ignore_case().contains(), false),
            own(tab("&9) Por Direccion Cob.").key(k.collection_address).without_entry(), false),
            own(tab("&A) Por Telefonos (*)").key(k.phone).filter_locator(named(t, "TELEFONO")).ignore_case().contains(), false),
            own(tab("&B) Por Fecha de Nacimiento").key(k.birth).entry_locator(named(t, "FECHA_NAC_D")), true),
            own(tab("&C) Credencial").key(k.credential).filter_locator(named(t, "CREDENCIAL_NRO")), true),
            own(tab("Por Nro Documento").key(k.document).filter_locator(named(t, "DOC_NRO")), true),
        },
        .remember_tab = true,
        // Read at every opening of the view: the unit globals may have changed since.
        .sql_filter = {reference::SqlFilter::Open,
                       [](reference::SelectBrowse&) {
                           // The restriction takes nothing from the twin, so it is the same for
                           // the three pickers.
                           reference::SqlCondition c = client_selection::RestriccionClientes("A", client_selection::Restriction::UnitOnly);
                           if (!c.text.empty()) c.text = "+ " + c.text;
                           return c;
                       }},
    };
    // Starts blank at opening. The three pickers need it, because the read-only entry, the filter
    // and the clearing button refer to it by name.
    d.user_locals.push_back({.name = "LOC:Credencial_Nro", .refresh = {}, .from = [] { return rt::Value(std::string()); }});
    if (t.by_button)
        d.user_locals.push_back({.name = "LOC:Parametro_Creden_Mifare", .refresh = {}, .from = [] {
                                     return rt::Value(static_cast<long long>(XPARAM.Get("Creden_Mifare").integer()));
                                 }});
    return d;
}

const rt::Lazy<rt::WindowDecl> kClientes2Window([] { return window_of(kClientes2); });
const rt::Lazy<rt::WindowDecl> kTitulares2Window([] { return window_of(kTitulares2); });
const rt::Lazy<rt::WindowDecl> kClientes3Window([] { return window_of(kClientes3); });
const rt::Lazy<reference::SelectBrowseDesc> kClientes2Desc([] { return desc_of(kClientes2, &kClientes2Window); });
const rt::Lazy<reference::SelectBrowseDesc> kTitulares2Desc([] { return desc_of(kTitulares2, &kTitulares2Window); });
const rt::Lazy<reference::SelectBrowseDesc> kClientes3Desc([] { return desc_of(kClientes3, &kClientes3Window); });

}  // namespace

// Description and twin are passed separately and must belong to the same picker; with a mixed
// pair, AliasPicker would look for labels and fields of the wrong alias.
void Clientes2_Elegir() { core::run_window_procedure<AliasPicker>(*kClientes2Desc, kClientes2); }
void Clientes_Titulares2_Elegir() { core::run_window_procedure<AliasPicker>(*kTitulares2Desc, kTitulares2); }
void Clientes3_Elegir() { core::run_window_procedure<AliasPicker>(*kClientes3Desc, kClientes3); }
