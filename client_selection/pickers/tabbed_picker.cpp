// Clientes:Elegir:Tabs, the tabbed client picker, and CLIENTES:ELEGIR, the entry that chooses
// between it and the single-search-box picker.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

#include "client_selection/pickers/tabbed_picker.h"

#include "client_selection/fingerprint.h"
#include "client_selection/pickers/simple_picker.h"
#include "client_selection/restriction.h"
#include "clients/pickers/reference_pickers.h"
#include "core/frame/frame.h"
#include "core/services/calendar.h"
#include "core/services/parameters.h"
#include "core/services/trace.h"
#include "integrations/mail_global.h"
#include "outside/datos/globals.h"
#include "outside/datos/tables/clients.h"
#include "outside/datos/tables/products.h"
#include "outside/datos/tables/reference.h"
#include "outside/runtime/clipboard.h"
#include "outside/runtime/keys.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"
#include "reference/families/select_browse.h"
#include "reference/pickers/streets_zones.h"

namespace {

using reference::tab;

constexpr char kProcedure[] = "Clientes:Elegir:Tabs";
// Orders past this number belong to the filter sheet. A new search tab goes in at the same place
// in ?SBus and in the tabs of kTabs and raises this count, or sort_tab() would pair the filter
// tabs with the wrong orders.
constexpr int kSearchTabs = 16;
// Orders 4, 5 and 11 to 15 carry no such filter, so they list inactive clients too.
constexpr std::string_view kActive = "(CLI:ACTIVO = 1)";
constexpr std::string_view kCalendarTip = "Presione F3 para ver el calendario.";
constexpr std::string_view kFinalTrace = "APP: MOLTRA. Proc: Clientes:Elegir:Tabs. Embed: btnConsumidorFinal(Accepted). ";

// The label names the control and the use names the field behind it. They are separate because one
// field may have several entries: CLI:RAZON_SOCIAL is edited by three, told apart by the suffixes
// :2 and :3.
rt::ControlDecl field_entry(std::string_view label, std::string_view use, std::string_view picture) {
    return rt::entry(label).with_use(use).with_picture(picture);
}

rt::ControlDecl search_tab(int n, std::string_view text, std::vector<rt::ControlDecl> controls) {
    return rt::tab("?TabBus:" + std::to_string(n), text).with(std::move(controls));
}

// The labels are the link to the rest of the code: kTabs binds its locators by them and
// TakeAccepted() compares them as text, so a renamed control has to be renamed there too. In
// ?List, the Activo column takes the leading fields of AddLeadingFields(), and the 19 columns
// after it follow the order of .columns in kTabs.
const rt::Lazy<rt::WindowDecl> kWindow([] {
    rt::WindowDecl w;
    w.label = "CLIENTES:ELEGIR:TABS$BROWSE";
    w.title = "Elegir un Cliente";
    w.width = 560;
    w.height = 330;
    w.controls = {
        rt::list("?List").with_format(
            "16C|_MI~Activo~@s1@40R(2)|_M~Código~C(0)@n9@140L(2)|_M~Razón Social~@s100@"
            "100L(2)|_M~Nombre Fantasía~@s100@80L(2)|_M~Tipo Cliente~@s50@50L(2)|_M~Código Anterior~@s20@"
            "[40R(2)|_M~Código Ref.~C(0)@n9@140L(2)|_M~Razón Social Ref.~@s100@]|_M~Cliente Referenciado~"
            "56L(2)|_M~Cuit~@P##-########-#P@20L(2)|_M~Iva~@s3@120L(2)|_M~Direccion~@s100@"
            "80L(2)|_M~Telefono~@s100@"
            "[20L(2)|_M~Tipo~@s3@50R(2)|_M~N° de Documento~C(0)@n11@]|_M~Documento~"
            "44R(2)|_M~Fecha Nac.~C(0)@d6@60L(2)|_M~Tel. Móvil~@s20@80L(2)|_M~Otros Telefonos~@s100@"
            "100L(2)|_M~Email~@s100@"
            "[30R(2)|_M~Código de Lista de Precio~C(0)@n5@100L(2)|_M~Descripción de la Lista de Precios~@s100@]"
            "|_M~Lista de Precios~"),
        rt::button("?Elegir", "&Elegir").with_icon("select.ico"),
        rt::button("?Cancelar", "Cancelar").with_icon("cancelar.ico"),
        rt::sheet("?CurrentTab").with({
            rt::tab("?Tab:Busquedas", "&1) Busquedas").with({rt::sheet("?SBus").with({
                search_tab(1, "&3) Por Descripción",
                           {field_entry("?CLI:RAZON_SOCIAL", "CLI:RAZON_SOCIAL", "@s100").with_tip("Nombre del Cliente")}),
                search_tab(2, "&4 - (*)", {field_entry("?CLI:RAZON_SOCIAL:2", "CLI:RAZON_SOCIAL", "@s100")}),
                search_tab(3, "&5) Código",
                           {field_entry("?CLI:ID_CLIENTE", "CLI:ID_CLIENTE", "@n9").with_tip("Nro de Cliente de la Empresa"),
                            rt::button("?ConsFinal", "Cons. &Final")}),
                search_tab(4, "&6) Incluye Inactivos (*)", {field_entry("?CLI:RAZON_SOCIAL:3", "CLI:RAZON_SOCIAL", "@s100")}),
                search_tab(5, "&7) Código con Inactivos", {field_entry("?CLI:ID_CLIENTE:2", "CLI:ID_CLIENTE", "@n9")}),
                search_tab(6, "&8) Código Anterior", {field_entry("?CLI:ID_CLIENTE_EXTERNO", "CLI:ID_CLIENTE_EXTERNO", "@s20")}),
                search_tab(7, "&9) Nombre de Fantasía (*)", {field_entry("?CLI:NOMBRE_FANTASIA", "CLI:NOMBRE_FANTASIA", "@s100")}),
                search_tab(8, "&A) Dirección (*)", {field_entry("?CLI:DIRECCION", "CLI:DIRECCION", "@s100")}),
                search_tab(9, "&B) Direccion Cobranza", {field_entry("?CLI:DIRECCION_COB", "CLI:DIRECCION_COB", "@s100")}),
                search_tab(10, "&C) Otros Telefonos", {field_entry("?CLI:TELEFONO", "CLI:TELEFONO", "@s100")}),
                search_tab(11, "&D) N° de Documento",
                           {rt::prompt("?Prompt:Doc", "N° de Documento:"), field_entry("?CLI:DOC_NRO", "CLI:DOC_NRO", "@n11"),
                            rt::button("?Lector2D", "[F3] - Buscar con Lector 2D")}),
                search_tab(12, "&E) Por Fecha de Nacimiento",
                           {rt::prompt("?Prompt:FechaNac", "Fecha de Nacimiento:"),
                            field_entry("?CLI:FECHA_NAC_D", "CLI:FECHA_NAC_D", "@d6"),
                            rt::button("?Calendario", "...").with_icon("calendar.ico")}),
                search_tab(13, "&F) Credencial",
                           {field_entry("?CLI:CREDENCIAL_NRO", "CLI:CREDENCIAL_NRO", "@s30"),
                            rt::button("?IniciarLectura", "[F3] - Iniciar Lectura"),
                            rt::button("?LimpiarCredencial", "Limpiar Filtro"),
                            rt::prompt("?Prompt:FiltroActual", "Filtro Actual:"),
                            rt::string_ctl("?LOC:CREDENCIAL_NRO", "").with_use("LOC:CREDENCIAL_NRO").with_picture("@s30")}),
                search_tab(14, "&G) Teléfono Móvil", {field_entry("?CLI:TEL_MOVIL", "CLI:TEL_MOVIL", "@s20")}),
                search_tab(15, "&H) Huella Dactilar",
                           {rt::button("?Huella", "Identificar con Huella"), rt::button("?LimpiarHuella", "Limpiar Filtro"),
                            rt::string_ctl("?Huella:Cliente", "").with_use("CLI:RAZON_SOCIAL").with_picture("@s100")}),
                search_tab(16, "I) Por Cuit", {field_entry("?CLI:CUIT", "CLI:CUIT", "@P##-########-#P")}),
            })}),
            rt::tab("?Tab:Filtros", "&2) Filtros").with({rt::sheet("?SFil").with({
                rt::tab("?TabFil:1", "&1 - Por Tipo / Categoría").with({
                    rt::button("?ElegirTipo", "Elegir &Tipo").with_icon("elegir.ico"),
                    rt::string_ctl("?CLIT:DESCRIPCION", "").with_use("CLIT:DESCRIPCION").with_picture("@s50")}),
                rt::tab("?TabFil:2", "&2) Por Zona").with({
                    rt::button("?ElegirZona", "Elegir Zona").with_icon("elegir.ico"),
                    rt::string_ctl("?TZON:DESCRIPCION", "").with_use("TZON:DESCRIPCION").with_picture("@s50")}),
            })}),
        }),
    };
    return w;
});

// Position in .tabs is the order number that sort_tab() returns: 1 to 16 are the search tabs, 17
// and 18 the filter tabs. The hot fields have no column in the list but are needed in the buffer
// for the highlighted row, such as CLI:ACTIVO for the icon and the two extra addresses for
// MAILGLOBAL.
const rt::Lazy<reference::SelectBrowseDesc> kTabs([] { return reference::SelectBrowseDesc{
    .procedure = kProcedure,
    .window = &kWindow,
    .table = &Clientes,
    .joins = {&Clientes_Tipos, &TAB_ZONAS, &CLIENTES2, &PROD_LISTAS_PRECIOS},
    .columns = {"CLI:ID_CLIENTE", "CLI:RAZON_SOCIAL", "CLI:NOMBRE_FANTASIA", "CLIT:DESCRIPCION", "CLI:ID_CLIENTE_EXTERNO",
                "CLI:ID_CLIENTE_REF", "CLI2:RAZON_SOCIAL", "CLI:CUIT", "CLI:ID_IVA", "CLI:DIRECCION", "CLI:TELEFONO",
                "CLI:ID_TIPO_DOC", "CLI:DOC_NRO", "CLI:FECHA_NAC_D", "CLI:TEL_MOVIL", "CLI:TELEFONO", "CLI:EMAIL",
                "CLI:ID_LISTA_PRECIO", "PROLP:DESCRIPCION"},
    .hot_fields = {"CLI:ACTIVO", "CLI:ID_ZONA", "CLI:EMAIL_COB", "CLI:EMAIL_WEB", "CLI:CREDENCIAL_NRO", "CLI:ID_TIPO_CLI"},
    .tabs = {
        tab("&3) Por Descripción").key(CLI_PORRAZON).incremental_locator("CLI:RAZON_SOCIAL").bound_to("?CLI:RAZON_SOCIAL").filter(kActive),
        tab("&4 - (*)").key(CLI_PORRAZON).filter_locator("CLI:RAZON_SOCIAL").contains().bound_to("?CLI:RAZON_SOCIAL:2").filter(kActive),
        tab("&5) Código").key(CLI_PORID).entry_locator("CLI:ID_CLIENTE").bound_to("?CLI:ID_CLIENTE").filter(kActive),
        tab("&6) Incluye Inactivos (*)").key(CLI_PORRAZON).filter_locator("CLI:RAZON_SOCIAL").contains().bound_to("?CLI:RAZON_SOCIAL:3"),
        tab("&7) Código con Inactivos").key(CLI_PORID).filter_locator("CLI:ID_CLIENTE").bound_to("?CLI:ID_CLIENTE:2"),
        tab("&8) Código Anterior").key(CLI_PORIDEXT).entry_locator("CLI:ID_CLIENTE_EXTERNO").filter(kActive),
        tab("&9) Nombre de Fantasía (*)").key(CLI_PORFANTRAZ).filter_locator("CLI:NOMBRE_FANTASIA").contains().filter(kActive),
        tab("&A) Dirección (*)").key(CLI_PORDOM).filter_locator("CLI:DIRECCION").contains().filter(kActive),
        tab("&B) Direccion Cobranza").key(CLI_PORDIRCOB).filter(kActive),
        tab("&C) Otros Telefonos").key(CLI_PORTELRAZID).filter_locator("CLI:TELEFONO").contains().filter(kActive),
        tab("&D) N° de Documento").key(CLI_PORNRODOC).incremental_locator("CLI:DOC_NRO"),
        tab("&E) Por Fecha de Nacimiento").key(CLI_PORFECHANAC).entry_locator("CLI:FECHA_NAC_D"),
        tab("&F) Credencial").key(CLI_PORCRED).filter_locator("CLI:CREDENCIAL_NRO"),
        tab("&G) Teléfono Móvil").key(CLI_PORTELMOV).filter_locator("CLI:TEL_MOVIL").contains(),
        tab("&H) Huella Dactilar").key(CLI_PORRAZON),
        tab("I) Por Cuit").key(CLI_PORCUITRAZ).entry_locator("CLI:CUIT").filter(kActive),
        tab("&1 - Por Tipo / Categoría").key(CLI_PORTIPO).filter(kActive),
        tab("&2) Por Zona").key(CLI_PORZONA).step_locator("CLI:RAZON_SOCIAL").without_entry()
            .range("CLI:ID_ZONA", TAB_ZONAS, "?ElegirZona", Tab_Zonas_Elegir).filter(kActive),
    },
    .hide_select_when_not_picking = true,
    .sheet = "?SBus",
    .remember_tab = true,
    // Every list query carries the clients the user may see, after the tab's own conditions.
    .sql_filter = {reference::SqlFilter::Open, [](reference::SelectBrowse&) {
                       Dbg_Traza("Psa");
                       Dbg_Traza("Pasa por el filtro");
                       reference::SqlCondition c = client_selection::RestriccionClientes("A");
                       Dbg_Traza(c.text);
                       // The plus joins the restriction to the tab's own filter. It is added only
                       // when there is a condition, so an unrestricted user's query does not get a
                       // bare "+ ". Only the text changes; the parameters keep matching their
                       // question marks.
                       if (!c.text.empty()) c.text = "+ " + c.text;
                       return c;
                   }},
    .on_new_selection = [](reference::SelectBrowse&) {
        MAILGLOBAL(rt::clip(CLI.RAZON_SOCIAL), rt::clip(CLI.EMAIL), rt::clip(CLI.EMAIL_COB), rt::clip(CLI.EMAIL_WEB));
    },
}; });

// Adds the readers, the calendar and the one-client filters to the shared browse. The filters work
// in two steps: an action stores a value in credential_ or client_filter_, then set_tab_filter()
// applies an expression that refers to it by its LOC: name. Keys do no work of their own; they
// post the matching button, and TakeAccepted() runs the action.
class TabsPicker final : public reference::SelectBrowse {
public:
    explicit TabsPicker(const reference::SelectBrowseDesc& desc) : SelectBrowse(desc) {}

protected:
    // The search sheet's tab n is the order of tab n, the filter sheet's tab n that of tab 16 + n;
    // any other sheet the first search tab's.
    int sort_tab() override {
        rt::Window& w = procedure_window();
        const rt::Control* outer = w.find("?CurrentTab");
        const rt::Control* filters = w.find("?SFil");
        // A missing sheet or a choice of 0 counts as the first tab.
        const int sheet = outer ? std::max(outer->choice, 1) : 1;
        if (sheet == 1) return current_tab();
        // Filter tab 2 gives 16 + 2 = 18, the zone order; the limits keep the result at 17 or 18.
        if (sheet == 2 && filters) return kSearchTabs + std::min(std::max(filters->choice, 1), 2);
        return 1;
    }

    // The two names have to be bound before a filter that uses them is applied. The lambdas read
    // the members when called, so a later search changes the value without a new binding. The
    // window binding is a separate one, for the text that shows the current credential filter.
    int OwnInit() override {
        const int rc = SelectBrowse::OwnInit();
        local_names().bind("LOC:CREDENCIAL_NRO", [this] { return rt::Value(credential_); });
        local_names().bind("LOC:ID_CLIENTE_FILTRO", [this] { return rt::Value(static_cast<long long>(client_filter_)); });
        procedure_window().bind("LOC:CREDENCIAL_NRO", &credential_use_);
        return rc;
    }

    void BeforeRegistration() override {
        SelectBrowse::BeforeRegistration();
        Dbg_Traza("pasap por aca");
        rt::Window& w = procedure_window();
        for (std::string_view label : {"?CLI:FECHA_NAC_D", "?Calendario"})
            if (rt::Control* c = w.find(label)) {
                // An existing tip is kept in front: "Fecha" would become "Fecha - Presione F3 para
                // ver el calendario."
                c->tip = c->tip.empty() ? std::string(kCalendarTip) : c->tip + " - " + std::string(kCalendarTip);
                c->msg = c->msg.empty() ? std::string(kCalendarTip) : c->msg + " - " + std::string(kCalendarTip);
            }
    }

    void AddToolbarTargets() override {
        SelectBrowse::AddToolbarTargets();
        // Without the alert these keys would not reach TakeWindowEvent() as AlertKey events.
        for (int key : {rt::F3Key, rt::F10Key}) procedure_window().alert(key);
    }

    // F10 chooses; F3 is the reader's (or the calendar's) key of the search tab shown.
    int TakeWindowEvent() override {
        const rt::Event& e = event();
        if (e.event != rt::event::AlertKey || (e.keycode != rt::F3Key && e.keycode != rt::F10Key))
            return SelectBrowse::TakeWindowEvent();
        rt::Window& w = procedure_window();
        std::string_view target = "?Elegir";
        if (e.keycode == rt::F3Key) {
            const int tab = sort_tab();
            // The numbers are orders from sort_tab(), so they must move with the tabs. On the
            // other tabs, the filter sheet's 17 and 18 included, the target is empty and F3 does
            // nothing.
            target = tab == 11 ? "?Lector2D" : tab == 12 ? "?Calendario" : tab == 13 ? "?IniciarLectura" : "";
        }
        // Posting Accepted to the button gives the key and the click one path through
        // TakeAccepted(). Both keys end here even when nothing is posted; the base handler does
        // not see them.
        if (const rt::Control* c = target.empty() ? nullptr : w.find(target)) w.post(rt::event::Accepted, c->number);
        return classlib::kLevelNotify;
    }

    // These two come ahead of the described columns because the list's format starts with Activo:
    // an empty text, then the number of the icon drawn in that cell, 1 for an active client and 2
    // for an inactive one.
    void AddLeadingFields() override {
        BrowseList.AddField("LOC:ACTIVO", [] { return rt::Value(std::string()); });
        BrowseList.AddField("LOC:ICO", [] { return rt::Value(static_cast<long long>(CLI.ACTIVO != 0 ? 1 : 2)); });
    }

    int TakeAccepted() override {
        // The base handles the event first, and its result is what the caller gets, whatever the
        // button's action does afterwards.
        const int rc = SelectBrowse::TakeAccepted();
        const rt::Control* c = procedure_window().control(field());
        if (!c || field() == 0) return rc;
        const std::string& label = c->label;
        if (label == "?ConsFinal") final_consumer();
        else if (label == "?Lector2D") document();
        else if (label == "?Calendario") calendar();
        else if (label == "?IniciarLectura") credential();
        else if (label == "?LimpiarCredencial") {
            // The member is also what the window shows as the current filter, so it is emptied
            // before set_tab_filter() redraws.
            credential_.clear();
            set_tab_filter({});
        } else if (label == "?Huella") fingerprint();
        else if (label == "?LimpiarHuella") set_tab_filter({});
        else if (label == "?ElegirTipo") {
            Update();
            // The request must be set before the call, since pickers take it from GlobalRequest.
            // The answer is not looked at: the list is reset after a choice and after a cancel
            // alike.
            GlobalRequest = SelectRecord;
            Clientes_Tipos_Elegir();
            Reset(true);
        }
        return rc;
    }

private:
    // The condition takes the place of the current order's own filter (its active-only rule too)
    // for as long as the window is open or until it is cleared.
    void set_tab_filter(std::string_view expression) {
        // The new expression has to be set and applied before the queue is refilled, or the list
        // would be filled under the old one. The user's restriction is not touched, because it
        // travels separately as the SQL filter of kTabs: a client outside it stays hidden even
        // when searched by number.
        BrowseList.SetFilter(expression);
        BrowseList.ApplyFilter();
        BrowseList.ResetQueue(classlib::kResetDone);
        Reset(true);
        procedure_window().select(list_control());
        procedure_window().display();
    }

    void final_consumer() {
        Update();
        Dbg_Traza(std::string(kFinalTrace) + "Ingreso al procedimiento");
        const std::string id(rt::clip(XPARAM.Get("Id_Cliente_CF").text().substr(0, 32)));
        Dbg_Traza(std::string(kFinalTrace) + "id_Cliente_CF\": " + id);
        std::int32_t number = 0;
        // The whole text must be a number that fits 32 bits. "125" gives 125; "125x" stops before
        // the x, so end is not the end of the text; "99999999999" sets ec. Both of those, and an
        // empty parameter, end in the message with the list unchanged.
        const auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), number);
        // Filtering on 0 would show no client and look like an empty list.
        if (id.empty() || ec != std::errc() || end != id.data() + id.size()) {
            rt::message("El cliente Consumidor Final no está configurado (parámetro Id_Cliente_CF).", "Consumidor Final",
                        rt::Icon::Exclamation, rt::kButtonOk);
            return;
        }
        // Stored first, because the expression reads it through LOC:ID_CLIENTE_FILTRO.
        client_filter_ = number;
        set_tab_filter("CLI:ID_CLIENTE = LOC:ID_CLIENTE_FILTRO");
    }

    // The reader writes straight into the client buffer, so Update(), which brings in the
    // highlighted row, has to run before it and not after. A nonzero answer stops here, with
    // clipboard and list as they were. The repositioning relies on the document order being
    // current, which holds because the button sits on search tab 11.
    void document() {
        Update();
        if (client_selection::read_document(CLI.DOC_NRO) != 0) return;
        const std::string number = rt::Value(CLI.DOC_NRO.get()).text();
        rt::set_clipboard(number);
        // As the number typed into the list would: the first client with that document.
        BrowseList.ResetFromBuffer();
        procedure_window().select(list_control());
        procedure_window().display();
    }

    // The date in the buffer goes in as the starting value and the result replaces it. This fills
    // the entry and redraws; it does not reposition the list.
    void calendar() {
        Update();
        CLI.FECHA_NAC_D = Calendario(CLI.FECHA_NAC_D, "Calendario");
        procedure_window().display();
    }

    void credential() {
        Update();
        procedure_window().select(list_control());
        procedure_window().display();
        // Exactly 1 selects the chip-card reader; any other value selects the credential reader.
        const bool chip = XPARAM.Get("Creden_Mifare").integer() == 1;
        const std::string read = chip ? client_selection::read_chip_card() : client_selection::read_credential();
        // Cut to 30 characters, the width of the @s30 entry, and stripped of trailing blanks
        // because the filter compares for equality. A read of blanks alone therefore counts as no
        // read and sets no new filter.
        credential_ = std::string(rt::clip(read.substr(0, 30)));
        if (credential_.empty()) return;
        set_tab_filter("CLI:CREDENCIAL_NRO = LOC:CREDENCIAL_NRO");
    }

    // There are three outcomes. No value leaves the list as it is; 0 means the print matched
    // nobody, so the message appears and the tab's filter is cleared; any other number, say 57,
    // becomes the filter and leaves that one client.
    void fingerprint() {
        Update();
        const std::optional<std::int32_t> client = client_selection::identify_fingerprint();
        if (!client) return;
        if (*client != 0) {
            client_filter_ = *client;
            set_tab_filter("CLI:ID_CLIENTE = LOC:ID_CLIENTE_FILTRO");
            return;
        }
        rt::message("Huella no identificada", "Huella Dactilar", rt::Icon::None, rt::kButtonOk);
        set_tab_filter({});
    }

    // credential_use_ is built from credential_, so keep this order of declaration.
    std::string credential_;
    rt::VarUse<std::string> credential_use_{credential_};
    // Shared by the final-consumer and fingerprint searches, which apply the same expression; the
    // later search replaces the earlier number.
    std::int32_t client_filter_ = 0;
};

}  // namespace

void Clientes_Elegir_Tabs() { core::run_window_procedure<TabsPicker>(*kTabs); }

void CLIENTES_ELEGIR() {
    // Being a local, the frame stays open until the chosen picker has returned.
    core::SourceProcedure frame;
    if (XPARAM.Get("Cli_Elegir_Modo").integer() == 1) return Clientes_Elegir_Simple();
    Clientes_Elegir_Tabs();
}
