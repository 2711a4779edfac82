/*
 * Describes and runs the street picker, two zone pickers and the zones list that is edited in
 * place. The street picker and the zones list are written out, each as a window and a browse
 * description. The two zone pickers share their code: a Zonas record holds what differs,
 * zonas_window and zonas build the two halves from it, and the lazy objects after them keep the
 * results. Window and description must agree on tab texts, button labels and the closing button.
 */
#include "reference/pickers/streets_zones.h"

#include "outside/datos/tables/personal.h"
#include "outside/datos/tables/reference.h"
#include "outside/datos/tables/second_sets.h"
#include "reference/families/select_browse.h"
#include "reference/pickers/places.h"
#include "reference/pickers/quick_window.h"

namespace {

using pickers::field;
using pickers::on;
using reference::tab;

// ---- Streets ----

const rt::Lazy<rt::WindowDecl> kCallesWindow([] { return pickers::quick_window({
    .label = "TAB_CALLES$ELEGIR",
    .title = "Elegir una Calle",
    .format = "37R(2)|_M~Código~C(0)@n-14@128L(2)|_M~Nombre~C(0)@s80@[20R(2)|_M@n_5@80L(2)|M@s80@](106)|_M~Localidad~"
              "[18L(2)|_M@s3@200L(2)|_M~Descripcion~@s50@](138)|M~Provincia~74L(2)|_M~País~C@s50@",
    .select_icon = "elegir.ico",
    .tabs = {
        on("&1) Por Descripción").entry("CAL:NOMBRE", "@s80"),
        on("&2) (*)").entry("CAL:NOMBRE", "@s80"),
        on("&3) Por Localidad").button("?ElegirLocalidad", "Elegir Localidad").shows("LOC:DESCRIPCION", "@s80"),
        on("6) Por Código").entry("CAL:ID_CALLE", "@n-14"),
    },
}); });

// The locality tab follows the locality in the thread's buffer; its button picks one there.
const rt::Lazy<reference::SelectBrowseDesc> kCalles([] { return reference::SelectBrowseDesc{
    .procedure = "Tab_Calles:Elegir",
    .window = &kCallesWindow,
    .table = &Tab_Calles,
    .joins = {&TAB_LOCALIDADES, &TAB_PROVINCIAS, &TAB_PAISES},
    .columns = {"CAL:ID_CALLE", "CAL:NOMBRE", "CAL:ID_LOCALIDAD", "LOC:DESCRIPCION", "CAL:ID_PROVINCIA",
                "PROV:DESCRIPCION", "PAI:DESCRIPCION"},
    .hot_fields = {"CAL:ID_PAIS", "LOC:ID_PAIS", "LOC:ID_PROVINCIA", "LOC:ID_LOCALIDAD", "PROV:ID_PAIS",
                   "PROV:ID_PROVINCIA", "PAI:ID_PAIS"},
    .tabs = {
        tab("&1) Por Descripción").key(CAL_PORDESCRIP).filter_locator("CAL:NOMBRE").ignore_case(),
        tab("&2) (*)").key(CAL_PORDESCRIP).filter_locator("CAL:NOMBRE").ignore_case().contains(),
        tab("&3) Por Localidad")
            .key(CAL_PORLOC)
            .step_locator("CAL:ID_CALLE")
            .without_entry()
            .range("CAL:ID_LOCALIDAD", TAB_LOCALIDADES, "?ElegirLocalidad", Tab_Localidades_Elegir),
        tab("6) Por Código").key(CAL_PORCALLE).entry_locator("CAL:ID_CALLE"),
    },
    .remember_tab = true,
}; });

// ---- Zone pickers: the table and its alias ----

struct Zonas {
    const char* procedure;
    // Heads both the window's label and the field names: "TZON2" gives "TZON2$ELEGIR",
    // "TZON2:ID_ZONA" and "TZON2:DESCRIPCION". It has to be the prefix of the table given next.
    const char* prefix;
    // Table and keys are held by reference and not owned, so they must outlive the record.
    const datos::TableDef& table;
    // Both keys have the same type, so exchanging them in a record would still compile and would
    // put each tab in the other's order.
    const datos::Key& by_code;
    const datos::Key& by_name;
    // Puts a prompt before the entries of the two description tabs; the code tab has none either
    // way.
    bool prompts;
    // Used twice: as the text of the closing button, and through button_label as the label the
    // browse looks for, so "Salir" gives "?Salir" in both places.
    const char* close;
    const char* close_icon;
};

rt::WindowDecl zonas_window(const Zonas& z) {
    // The two tabs are built apart from the list so that the prompt can be added on condition, and
    // ahead of the entry, since controls stand in the order they are added.
    pickers::Tab name1 = on("Por Descripción"), name2 = on("(+)");
    if (z.prompts) {
        name1.prompt("Búsqueda Rápida:");
        name2.prompt("Búsqueda Rápida:");
    }
    name1.entry(field(z.prefix, "DESCRIPCION"), "@s50");
    name2.entry(field(z.prefix, "DESCRIPCION"), "@s50");
    return pickers::quick_window({
        .label = std::string(z.prefix) + "$ELEGIR",
        .title = "Elegir Zona",
        .format = "33R(1)|_M~Zona~C(0)S(17)@s5@200L(1)|_M~Descripción~C(0)@s50@",
        .close_text = z.close,
        .close_icon = z.close_icon,
        .tabs = {name1, name2, on("Por Código").entry(field(z.prefix, "ID_ZONA"), "@s5")},
    });
}

// Every tab filters as typed, the code tab too, and no locator ignores case.
reference::SelectBrowseDesc zonas(const Zonas& z, const rt::WindowDecl& window) {
    // field() returns views of kept text, which stay valid after this function returns; views of
    // local strings would not. The closing label below goes through keep for the same reason.
    const std::string_view code = field(z.prefix, "ID_ZONA"), name = field(z.prefix, "DESCRIPCION");
    // The description stores the addresses of the window and of the table, not copies. The window
    // passed in must therefore last as long as the description, as the lazy windows below do.
    return {
        .procedure = z.procedure,
        .window = &window,
        .table = &z.table,
        .columns = {code, name},
        .tabs = {
            tab("Por Descripción").key(z.by_name).filter_locator(name),
            tab("(+)").key(z.by_name).filter_locator(name).contains(),
            tab("Por Código").key(z.by_code).filter_locator(code),
        },
        .hide_select_when_not_picking = true,
        .close = pickers::keep(pickers::button_label(z.close)),
        .remember_tab = true,
    };
}

// The values follow the order of the fields: code key before name key, then the prompts, the
// closing text and its icon.
const Zonas kZonasOf{"Tab_Zonas:Elegir", "TZON", TAB_ZONAS, TZON_PORZONA, TZON_PORDESCRIP, true, "Salir", "salir.ico"};
// Differs from the record above in more than its table: it has no prompts, and it closes with
// "Cancelar", so its closing label is "?Cancelar".
const Zonas kZonas2Of{"Tab_Zonas2:Elegir", "TZON2", TAB_ZONAS2, TZON2_PORZONA, TZON2_PORDESCRIP, false, "Cancelar",
                      "cancelar.ico"};
const rt::Lazy<rt::WindowDecl> kZonasWindow([] { return zonas_window(kZonasOf); });
const rt::Lazy<rt::WindowDecl> kZonas2Window([] { return zonas_window(kZonas2Of); });
// Takes the window from its lazy object while the description is being built, so the window exists
// before the description points to it.
const rt::Lazy<reference::SelectBrowseDesc> kZonasElegir([] { return zonas(kZonasOf, kZonasWindow); });
const rt::Lazy<reference::SelectBrowseDesc> kZonas2Elegir([] { return zonas(kZonas2Of, kZonas2Window); });

// ---- The zones list, edited in place ----

const rt::Lazy<rt::WindowDecl> kZonasListWindow([] { return pickers::quick_window({
    .label = "TAB_ZONAS$BROWSE",
    .title = "Zonas",
    .format = "27L(1)|_M~Zona~C(0)@s5@200L(1)|_M~Descripción~C(0)@s50@20L(1)|_M~Id Zona Padre~C(0)@s5@",
    .select_icon = "Elegir.ico",
    .close_text = "Salir",
    .close_icon = "cerrar.ico",
    .tabs = {
        on("Por Descripción").prompt("Búsqueda Rápida:").entry("TZON:DESCRIPCION", "@s50"),
        on("(+)").entry("TZON:DESCRIPCION", "@s50"),
        on("Por Código de Zona").entry("TZON:ID_ZONA", "@s5"),
    },
    .before_select = {
        rt::button("?Agregar", "&Agregar").with_icon("a.ico").at(4, 186, 48, 14),
        rt::button("?Cambiar", "&Cambiar").with_icon("b.ico").at(56, 186, 48, 14),
        rt::button("?Borrar", "&Borrar").with_icon("c.ico").at(108, 186, 48, 14),
    },
}); });

// The parent zone is shown and never edited; every user may update (no right).
const rt::Lazy<reference::SelectBrowseDesc> kZonasList([] { return reference::SelectBrowseDesc{
    .procedure = "Tab_Zonas",
    .window = &kZonasListWindow,
    .table = &TAB_ZONAS,
    .columns = {"TZON:ID_ZONA", "TZON:DESCRIPCION", "TZON:ID_ZONA_PADRE"},
    .tabs = {
        tab("Por Descripción").key(TZON_PORDESCRIP).filter_locator("TZON:DESCRIPCION"),
        tab("(+)").key(TZON_PORDESCRIP).filter_locator("TZON:DESCRIPCION").contains(),
        tab("Por Código de Zona").key(TZON_PORZONA).filter_locator("TZON:ID_ZONA"),
    },
    .close = "?Salir",
    .resize_strategy = classlib::kResizeResize,
    .resize_min = false,
    .resize_max = false,
    .edit_in_place = reference::EditInPlaceUpdates{.columns = {1, 2}, .right = 0},
}; });

}  // namespace

// The locality tab's button runs Tab_Localidades_Elegir, the picker on the first table set, since
// the joined tables belong to that set. The other three tabs put no limit on the rows.
void Tab_Calles_Elegir() { reference::run_select_browse(kCalles); }
void Tab_Zonas_Elegir() { reference::run_select_browse(kZonasElegir); }
void Tab_Zonas2_Elegir() { reference::run_select_browse(kZonas2Elegir); }
// The editable columns {1, 2} count from one: code and description. The three update buttons have
// fixed places and end at 108 + 48 = 156. The columns give a window of 27 + 200 + 20 + 20 = 267,
// which puts the select button at 163. Only 7 units lie between them, so narrowing the columns by
// more than that makes the buttons overlap.
void Tab_Zonas() { reference::run_select_browse(kZonasList); }
