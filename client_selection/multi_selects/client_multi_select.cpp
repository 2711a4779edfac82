/*
 * Lets the user mark clients in tag set 400 from a browse of eighteen tabs, with the marks kept in
 * memory or in a table. window() and browse() build the declarations, and two descriptors pair
 * them with a store. One class template adds the ready-made markings to the tag family that runs
 * the window. A press goes to the family first, then to market(), with_vouchers() or other(). The
 * first two hand an SQL condition to mark_where(), which joins the user's restriction to it and
 * marks the result; refill() then rereads the list.
 */
#include "client_selection/multi_selects/client_multi_select.h"

#include <string>

#include "client_selection/mass/selector.h"
#include "client_selection/mass/text_marking.h"
#include "client_selection/restriction.h"
#include "clients/calls.h"
#include "clients/pickers/reference_pickers.h"
#include "core/services/trace.h"
#include "integrations/accounting/cost_centres.h"
#include "outside/datos/globals.h"
#include "outside/datos/tables/clients.h"
#include "outside/datos/tables/commercial.h"
#include "outside/datos/tables/company.h"
#include "outside/datos/tables/products.h"
#include "outside/datos/tables/reference.h"
#include "outside/datos/tags.h"
#include "outside/db/connection.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/message.h"
#include "reference/families/tag_file_browse.h"
#include "reference/pickers/company.h"
#include "reference/pickers/places.h"
#include "reference/pickers/quick_window.h"
#include "reference/pickers/streets_zones.h"

namespace {

using reference::tab;
// A tab has this filter only where browse() adds it; leaving it off is what lets tab 8 list
// inactive clients too.
constexpr std::string_view kActive = "(CLI:ACTIVO = 1)";
// Tells the user that with no mark the active clients are taken in full. Only the table window
// shows it, because kEnTabla also empties needs_mark; the two must change together.
constexpr std::string_view kNote = "Nota: Si no marca ningún registro, procesarán todo los Clientes activos.";

// Pickers of subsystems built elsewhere, through their exports.
void cond_pago_picker() { clients::call("CBTES_COND_PAGO:ELEGIR@F"); }
// The browse takes its pickers as functions without arguments, so an export called by name needs a
// wrapper. The name is text, which the compiler cannot check.
void price_list_picker() { clients::call("PROD_LISTAS_PRECIOS:ELEGIR@F"); }

// restriction() and trace() append the embed name to this, so the blank at the end has to stay.
constexpr std::string_view kMemoryTrace = "APP: MOLTRA.APP. Proc: Clientes:ElegirConTag. ";

// The user's restriction, traced: the memory window traces each step under its routine's name,
// the table window the condition once a seller clause is in it.
reference::SqlCondition restriction(std::string_view alias, client_selection::Restriction variant, std::string_view routine) {
    Dbg_Traza("Pasa por el filtro");
    // A routine name marks the call as the memory window's. With MasFiltros the text handed on
    // ends in "Embed: MasFiltros. ", and the return skips the table window's own trace below.
    if (!routine.empty())
        return client_selection::RestriccionClientes(alias, variant, std::string(kMemoryTrace) + "Embed: " + std::string(routine) + ". ");
    reference::SqlCondition c = client_selection::RestriccionClientes(alias, variant);
    // A seller clause is recognised by this table name alone; if the restriction used another
    // name, the trace would stop without an error.
    if (c.text.find("Vendedores_Usuarios") != std::string::npos) Dbg_Traza(c.text);
    return c;
}

// Label and column are separate because three tabs search CLI:RAZON_SOCIAL and their entries need
// distinct labels: plain, with :2 and with :3. browse() uses those labels in bound_to().
rt::ControlDecl field_entry(std::string_view label, std::string_view use, std::string_view picture) {
    return rt::entry(label).with_use(use).with_picture(picture);
}
// A tab limited to one chosen record: the button opens the picker and the string shows the choice.
// For tab 4, "4" gives ?Tab:4 and CLIEST:DESCRIPCION gives the label ?CLIEST:DESCRIPCION. The
// button label must equal the one passed to range() in browse().
rt::ControlDecl ranged(std::string_view n, std::string_view text, std::string_view button, std::string_view caption,
                       std::string_view shows) {
    return rt::tab("?Tab:" + std::string(n), text)
        .with({rt::button(button, caption).with_icon("elegir.ico"),
               rt::string_ctl("?" + std::string(shows), "").with_use(shows).with_picture("@s50")});
}
rt::ControlDecl searched(std::string_view n, std::string_view text, rt::ControlDecl entry) {
    return rt::tab("?Tab:" + std::string(n), text).with({std::move(entry)});
}

// The window of both members; the memory one has no note.
rt::WindowDecl window(bool note) {
    rt::WindowDecl w;
    w.label = note ? "CLIENTES:ELEGIRCONTAGFILE$BROWSE" : "CLIENTES:ELEGIRCONTAG$BROWSE";
    w.title = "Selección de Clientes";
    w.width = 600;
    w.height = 340;
    // The format's first column holds the mark; the other twelve follow the columns in browse(),
    // from CLI:ID_CLIENTE to CLI2:RAZON_SOCIAL. The eighteen sheet tabs also have the order and
    // captions of the tabs there, so an insertion or move has to be made in both lists.
    // TakeAccepted() compares the labels from ?MERCINT to ?MARCARARCH.
    w.controls = {
        rt::list("?List").with_format(
            "11L(4)|_MI@s10@40R(2)|_M~Código~C(0)@n10@140L(2)|_M~Razón Social~@s100@60L(2)|_M~Código Anterior~@s14@"
            "100L(2)|_M~Nombre de Fantasía~@s100@56L(2)|_M~Cuit~@P##-########-#P@20L(2)|_M~Iva~@s3@"
            "120L(2)|_M~Dirección~@s100@80L(2)|_M~Teléfono~@s255@"
            "[40L(2)|_M~Código Promo~@s10@100L(2)|_M~Promotor Nombre~@s50@]|_M~Promotor~"
            "[40R(2)|_M~Código Ref.~C(0)@n9@140L(2)|_M~Razón Social Ref.~@s100@]|_M~Cliente Referenciado~"),
        pickers::tag_button("?TagOne", "&Marcar", "Marcar este cliente"),
        pickers::tag_button("?UntagOne", "&DesMarcar", "Desmarcar este cliente"),
        pickers::tag_button("?FlipOne", "&Invertir", "Invertir la marca de este cliente"),
        pickers::tag_button("?PrevTag", "Anterior", "Ir al cliente marcado anterior"),
        pickers::tag_button("?TagAll", "Marcar &Todos", "Marcar todos los clientes"),
        pickers::tag_button("?UntagAll", "Desmarcar T&odos", "Desmarcar todos los clientes"),
        pickers::tag_button("?FlipAll", "Invertir Todos", "Invertir la marca de todos los clientes"),
        pickers::tag_button("?NextTag", "Próximo", "Ir al próximo cliente marcado"),
        rt::button("?MERCINT", "Marcar Merc. Interno"),
        rt::button("?MERCEXT", "Marcar Merc. Externo"),
        rt::button("?MOVPEND", "Marcar Clientes con Movimientos en Cuenta Corriente"),
        rt::button("?SELECC", "Seleccionador Masivo"),
        rt::button("?MARCARARCH", "Marcar desde archivo de texto"),
        rt::sheet("?CurrentTab").with({
            searched("1", "&1 - Por Razón Social", field_entry("?CLI:RAZON_SOCIAL", "CLI:RAZON_SOCIAL", "@s100")),
            searched("2", "&2 - (*)", field_entry("?CLI:RAZON_SOCIAL:2", "CLI:RAZON_SOCIAL", "@s100")),
            searched("3", "&3 - Por Código", field_entry("?CLI:ID_CLIENTE", "CLI:ID_CLIENTE", "@n10")),
            ranged("4", "&4 - Por Estado", "?ElegirEstado", "Elegir Estados", "CLIEST:DESCRIPCION"),
            ranged("5", "&5 - Por Vendedor", "?ElegirVendedor", "Elegir Vendedor", "VEN:DESCRIPCION"),
            ranged("6", "&6 - Tipo", "?ElegirTipo", "&Elegir Tipo", "CLIT:DESCRIPCION"),
            searched("7", "&7 - Por Código Anterior", field_entry("?CLI:ID_CLIENTE_EXTERNO", "CLI:ID_CLIENTE_EXTERNO", "@s14")),
            searched("8", "&8 - Incluye inactivos", field_entry("?CLI:RAZON_SOCIAL:3", "CLI:RAZON_SOCIAL", "@s100")),
            ranged("9", "&9 - Por Centro Costo / Beneficio", "?ElegirCC", "Elegir Centro de Costo / Beneficio",
                   "CCOS:DESCRIPCION"),
            ranged("10", "&A - Por Cond. de Pago", "?ElegirCondPago", "Elegir Cond.Pago", "CBTCP:DESCRIPCION"),
            ranged("11", "B - Por Cobrador", "?ElegirCobrador", "Elegir Cobrador", "VEN2:DESCRIPCION"),
            searched("12", "&C - Por Cuit", field_entry("?CLI:CUIT", "CLI:CUIT", "@P##-########-#P")),
            ranged("13", "&D - Por Localidad", "?ElegirLocalidad", "Elegir Localidad", "LOC:DESCRIPCION"),
            ranged("14", "&E - Por Zona", "?ElegirZona", "Elegir Zona", "TZON:DESCRIPCION"),
            ranged("15", "&F - Por Provincia", "?ElegirProvincia", "Elegir Provincia", "PROV:DESCRIPCION"),
            ranged("16", "G - Por Promotor", "?ElegirPromotor", "Elegir Promotor", "CLIPR:DESCRIPCION"),
            searched("17", "&H - Nombre de Fantasía", field_entry("?CLI:NOMBRE_FANTASIA", "CLI:NOMBRE_FANTASIA", "@s100")),
            ranged("18", "&I - Por Lista de Precios", "?ElegirLista", "Elegir Lista de Precios", "PROLP:DESCRIPCION"),
        }),
        rt::button("?Continuar", "Continuar").with_icon("aceptar.ico"),
        rt::button("?Cancelar", "Cancelar").with_icon("cancelar.ico"),
    };
    if (note) w.controls.push_back(rt::string_ctl("?STRING1", kNote));
    return w;
}

// The descriptors are given the addresses of these two objects, so they stay at namespace scope to
// outlive them.
const rt::Lazy<rt::WindowDecl> kFileWindow([] { return window(true); });
const rt::Lazy<rt::WindowDecl> kMemoryWindow([] { return window(false); });

// The flag `memory` changes only how the restriction is traced. CLIENTES2 is joined for the client
// a row refers to, because the CLI fields already hold the row itself. Collectors likewise come
// from VENDEDORES2, so that VEN2:DESCRIPCION on tab B does not overwrite the seller's
// VEN:DESCRIPCION on tab 5.
reference::SelectBrowseDesc browse(std::string_view procedure, rt::LazyPtr<rt::WindowDecl> w, bool memory) {
    return reference::SelectBrowseDesc{
        .procedure = procedure,
        .window = w,
        .table = &Clientes,
        .joins = {&CLIENTES_PROMOTORES, &CLIENTES_ESTADOS, &CLIENTES2},
        .uses = {&CBTES_COND_PAGO, &TAB_LOCALIDADES, &TAB_PAISES, &TAB_PROVINCIAS, &VENDEDORES, &Clientes_Tipos,
                 &CENTRO_COSTOS, &VENDEDORES2, &TAB_ZONAS, &PROD_LISTAS_PRECIOS},
        .columns = {"CLI:ID_CLIENTE", "CLI:RAZON_SOCIAL", "CLI:ID_CLIENTE_EXTERNO", "CLI:NOMBRE_FANTASIA", "CLI:CUIT",
                    "CLI:ID_IVA", "CLI:DIRECCION", "CLI:TELEFONO", "CLI:ID_PROMOTOR", "CLIPR:DESCRIPCION",
                    "CLI:ID_CLIENTE_REF", "CLI2:RAZON_SOCIAL"},
        .hot_fields = {"CLI:ACTIVO"},
        .tabs = {
            tab("&1 - Por Razón Social").key(CLI_PORRAZON).incremental_locator("CLI:RAZON_SOCIAL").bound_to("?CLI:RAZON_SOCIAL").filter(kActive),
            tab("&2 - (*)").key(CLI_PORRAZON).filter_locator("CLI:RAZON_SOCIAL").contains().bound_to("?CLI:RAZON_SOCIAL:2").filter(kActive),
            tab("&3 - Por Código").key(CLI_PORID).incremental_locator("CLI:ID_CLIENTE").bound_to("?CLI:ID_CLIENTE").filter(kActive),
            tab("&4 - Por Estado").key(CLI_PORESTADO_ID).without_entry()
                .range("CLI:ID_ESTADO_CLIENTE", CLIENTES_ESTADOS, "?ElegirEstado", Clientes_Estados_Elegir),
            tab("&5 - Por Vendedor").key(CLI_PORVENDEDOR_CLIENTE).step_locator("CLI:RAZON_SOCIAL").without_entry()
                .range("CLI:ID_VENDEDOR", VENDEDORES, "?ElegirVendedor", Vendedores_Elegir).filter(kActive),
            tab("&6 - Tipo").key(CLI_PORTIPO).step_locator("CLI:RAZON_SOCIAL").without_entry()
                .range("CLI:ID_TIPO_CLI", Clientes_Tipos, "?ElegirTipo", Clientes_Tipos_Elegir).filter(kActive),
            tab("&7 - Por Código Anterior").key(CLI_PORIDEXT).incremental_locator("CLI:ID_CLIENTE_EXTERNO").filter(kActive),
            tab("&8 - Incluye inactivos").key(CLI_PORRAZON).filter_locator("CLI:RAZON_SOCIAL").bound_to("?CLI:RAZON_SOCIAL:3"),
            tab("&9 - Por Centro Costo / Beneficio").key(CLI_PORCC).step_locator("CLI:RAZON_SOCIAL").without_entry()
                .range("CLI:ID_CENTRO_COSTO", CENTRO_COSTOS, "?ElegirCC", CENTRO_COSTOS_ELEGIR),
            tab("&A - Por Cond. de Pago").key(CLI_PORCOND_PAGO_CLIENTE).step_locator("CLI:RAZON_SOCIAL").without_entry()
                .range("CLI:ID_COND_PAGO", CBTES_COND_PAGO, "?ElegirCondPago", cond_pago_picker),
            tab("B - Por Cobrador").key(CLI_PORCOB).step_locator("CLI:RAZON_SOCIAL").without_entry()
                .range("CLI:ID_COBRADOR", VENDEDORES2, "?ElegirCobrador", Vendedores2_Elegir).filter(kActive),
            tab("&C - Por Cuit").key(CLI_PORCUITRAZ).incremental_locator("CLI:CUIT").filter(kActive),
            tab("&D - Por Localidad").key(CLI_PORPAIS_PROV_LOC_ID).step_locator("CLI:ID_CLIENTE").without_entry()
                .range("CLI:ID_LOCALIDAD", TAB_LOCALIDADES, "?ElegirLocalidad", Tab_Localidades_Elegir).filter(kActive),
            tab("&E - Por Zona").key(CLI_PORZONA).step_locator("CLI:RAZON_SOCIAL").without_entry()
                .range("CLI:ID_ZONA", TAB_ZONAS, "?ElegirZona", Tab_Zonas_Elegir).filter(kActive),
            tab("&F - Por Provincia").key(CLI_PORPAIS_PROV_LOC_ID).step_locator("CLI:ID_LOCALIDAD").without_entry()
                .range("CLI:ID_PAIS", TAB_PROVINCIAS, "?ElegirProvincia", Tab_Provincias_Elegir).filter(kActive),
            tab("G - Por Promotor").key(CLI_PORPROMRAZ).step_locator("CLI:RAZON_SOCIAL").without_entry()
                .range("CLI:ID_PROMOTOR", CLIENTES_PROMOTORES, "?ElegirPromotor", Clientes_Promotores_Elegir).filter(kActive),
            tab("&H - Nombre de Fantasía").key(CLI_PORFANTRAZ).filter_locator("CLI:NOMBRE_FANTASIA").contains().filter(kActive),
            tab("&I - Por Lista de Precios").key(CLI_PORLISTARAZON).step_locator("CLI:RAZON_SOCIAL").without_entry()
                .range("CLI:ID_LISTA_PRECIO", PROD_LISTAS_PRECIOS, "?ElegirLista", price_list_picker).filter(kActive),
        },
        .select = {},
        .remember_tab = true,
        // The list shows the clients the user may work with, after the tab's own conditions.
        .sql_filter = {reference::SqlFilter::Open, [memory](reference::SelectBrowse&) {
                           // This runs when the view opens, after browse() has returned, so
                           // `memory` is captured by copy. The alias here is A, while mark_where()
                           // passes Clientes, the name in its own statement.
                           reference::SqlCondition c = restriction("A", client_selection::Restriction::Lists,
                                                                   memory ? "MasFiltros" : "");
                           // The plus sign adds the condition to the tab's filter. An empty
                           // condition gets none, since a plus with nothing after it would be no
                           // condition.
                           if (!c.text.empty()) c.text = "+ " + c.text;
                           return c;
                       }},
    };
}

// ClientMultiSelect reads `store` from here to know which window it is. The text in needs_mark is
// what makes Continuar insist on a mark.
const rt::Lazy<reference::TagBrowseDesc> kEnMemoria([] { return reference::TagBrowseDesc{
    .browse = browse("Clientes:ElegirConTag", &kMemoryWindow, true),
    .store = datos::TagStore::Ptrm,
    .set = client_selection::kClientsSet,
    .key = "CLI:ID_CLIENTE",
    .clear_question = "¿Desea borrar la selección anterior?",
    .none_further = "No hay más registros marcados !",
    .needs_mark = "Debe marcar por lo menos un cliente !",
    .hand_back = reference::TagHandBack::Order,
}; });

const rt::Lazy<reference::TagBrowseDesc> kEnTabla([] {
    // Starting from the memory descriptor keeps the set, the key and the questions the same in
    // both windows.
    reference::TagBrowseDesc d = reference::table_twin(*kEnMemoria, "Clientes:ElegirConTagFile");
    // The browse is built anew because the procedure name, the window with the note and the
    // tracing of the restriction differ.
    d.browse = browse("Clientes:ElegirConTagFile", &kFileWindow, false);
    d.needs_mark = {};
    return d;
});

// What both members add to their family: the ready-made markings and the two other procedures.
template <class Family>
class ClientMultiSelect final : public Family {
public:
    // The store decides once which window this is; from then on memory_ selects the tag store, the
    // restriction, the traces and the procedures behind two buttons. The base is a template
    // parameter, so its members must be reached through this-> or Family::.
    explicit ClientMultiSelect(const reference::TagBrowseDesc& desc) : Family(desc), memory_(desc.store == datos::TagStore::Ptrm) {}

    int TakeAccepted() override {
        // The family handles the press first and its result is returned unchanged, whatever the
        // added buttons do.
        const int rc = Family::TakeAccepted();
        const rt::Control* c = this->procedure_window().control(this->field());
        // Without a control there is no label to compare, so the method ends here.
        if (!c || this->field() == 0) return rc;
        const std::string& label = c->label;
        if (label == "?MERCINT") market("I");
        else if (label == "?MERCEXT") market("E");
        else if (label == "?MOVPEND") with_vouchers();
        else if (label == "?SELECC") other(memory_ ? Clientes_Seleccionador : Clientes_Seleccionador_TagFile);
        else if (label == "?MARCARARCH") other(memory_ ? Clientes_Marcar_Text : Clientes_Marcar_TagFile_Text);
        return rc;
    }

private:
    datos::TagStore store() const { return memory_ ? datos::TagStore::Ptrm : datos::TagStore::File; }
    // A step of the current-account marking; only the memory window traces them.
    void trace(const std::string& text) const {
        if (memory_) Dbg_Traza(std::string(kMemoryTrace) + "Embed:MovPend(button)Accepted. " + text);
    }

    // Marks, in one statement, the clients meeting `condition` that the user may work with;
    // the number of clients it selected, or -1 after saying why nothing was marked.
    long long mark_where(std::string condition, const db::Params& values, bool count) {
        reference::SqlCondition where{std::move(condition), values};
        // For marking, the memory window asks for the TagMarking restriction, while the table
        // window uses the same Lists restriction as its list.
        const reference::SqlCondition r =
            restriction("Clientes", memory_ ? client_selection::Restriction::TagMarking : client_selection::Restriction::Lists,
                        memory_ ? "FiltrosClientes" : "");
        if (count) {
            trace("Glo:Query(3): " + where.text);
            trace("Loc:Filtro: " + r.text);
        }
        // This step extends the text and its parameters together, so the statement may be built
        // only afterwards. Count and marking then run on the same condition and values.
        client_selection::join_condition(where, r);
        const std::string from = " FROM Clientes WHERE " + where.text;
        // Counts the clients the condition selects, whether marked before or not: with 120
        // matches, 20 of them already marked, the result is 120. When `count` is false a success
        // returns 0.
        long long selected = 0;
        datos::TagRun run;
        try {
            if (count) selected = db::thread_connection().first_row("SELECT COUNT(*)" + from, where.params)[0].integer();
        } catch (const std::exception& e) {
            // The failed count becomes the current error so that the message below can show its
            // text; the -1 then keeps mark_selected() from being called.
            rt::set_error(rt::kFileSystemError, {}, e.what());
            selected = -1;
        }
        int failed = selected < 0 ? 1 : datos::mark_selected(store(), client_selection::kClientsSet,
                                                             "SELECT Clientes.Id_Cliente" + from, "Id_Cliente", where.params);
        if (count) trace("Fin SqlFiltro.");
        // The run is ended after a failure too, and failing to end it counts as a failed marking.
        // This comes before the message, which waits for the user, so the run does not stay open
        // meanwhile.
        if (run.end() != 0) failed = 1;
        if (failed != 0) {
            rt::message("No se pudieron marcar los clientes.|" + rt::error_state().file_text, "Error", rt::Icon::Stop,
                        rt::kButtonOk);
            return -1;
        }
        return selected;
    }

    void refill() {
        // The marks were changed in the store and not through the rows, so the rows are reread
        // before the window is reset.
        this->BrowseList.ResetQueue(classlib::kResetQueue);
        this->Reset(true);
    }

    void market(const char* code) {
        this->Update();
        this->BrowseList.DoShowWaitCursor(true);
        mark_where("Mercado = ? AND ACTIVO = 1", {std::string(code)}, false);
        refill();
        this->BrowseList.DoShowWaitCursor(false);
    }

    // Clients with vouchers not in state 3, only those with a balance on Yes.
    void with_vouchers() {
        this->Update();
        trace("Ingreso a Procedimiento.");
        // The global is only traced; the condition is passed on as an argument and GLO:QUERY is
        // not changed.
        trace("Glo:Query(1): " + GLO.QUERY.get());
        const int choice = rt::message("Elegir opción deseada|(Sí: Solo con Saldos Pendientes - No: Todos)",
                                       "Marcación de Registros", rt::Icon::Question,
                                       rt::kButtonYes | rt::kButtonNo | rt::kButtonCancel, rt::kButtonYes);
        trace(std::string("Selec#: ") + (choice == rt::kButtonYes ? "1" : choice == rt::kButtonNo ? "2" : "3"));
        // Cancel, traced as 3, leaves before the wait cursor is shown and before a mark is set.
        if (choice != rt::kButtonYes && choice != rt::kButtonNo) return;
        // The test is on single vouchers and not on their sum: a client with one voucher of 100
        // and another of -100 is selected on Yes. A null balance is read as 0, so it is not
        // pending.
        const std::string balance = choice == rt::kButtonYes ? "ISNULL(C.Saldo,0) <> 0 AND " : "";
        // One matching voucher is enough, and a client is selected once however many it has.
        // Clients 1 and 0 are excluded. Unlike market(), this condition does not test ACTIVO.
        const std::string condition = "Clientes.Id_Cliente IN (SELECT DISTINCT(C.Id_Cliente) FROM Cbtes C WHERE " + balance +
                                      "C.id_cliente NOT IN (1,0) AND C.Id_Estado_Cbte <> 3)";
        trace("Glo:Query(2): " + condition);
        this->BrowseList.DoShowWaitCursor(true);
        const long long n = mark_where(condition, {}, true);
        refill();
        this->BrowseList.DoShowWaitCursor(false);
        trace("cant#: " + std::to_string(n));
        // On -1 mark_where() has already shown its message, so no total follows; 0 is a valid
        // total and is shown.
        if (n >= 0) rt::message((memory_ ? "Total Marcados: " : "Total Marcados ") + std::to_string(n), "Total");
    }

    // The called procedure works on the same set, so the list must be reread when it returns. It
    // takes no arguments, which is why TakeAccepted() chooses between a memory and a table
    // version.
    void other(void (*procedure)()) {
        this->Update();
        procedure();
        this->Reset(true);
        refill();
    }

    bool memory_;
};

}  // namespace

// Family and descriptor must match: TagFileBrowse goes with the table descriptor, TagBrowse with
// the memory one.
void Clientes_ElegirConTagFile() { core::run_window_procedure<ClientMultiSelect<reference::TagFileBrowse>>(*kEnTabla); }
void Clientes_ElegirConTag() { core::run_window_procedure<ClientMultiSelect<reference::TagBrowse>>(*kEnMemoria); }
