/*
 * Declares the pickers for sellers, ports, plans, printers and carriers as data and hands them to
 * shared browse routines. A picker is made of two parts, a window and a browse description that
 * points to it, and the tab captions and their order are repeated in both, so they have to be
 * changed together. Sellers and ports are offered over several aliases, and for them one pair of
 * builder functions makes both parts from a small struct of differences. The functions at the end
 * are the entry points; the seller browse with marks goes through the tag routine, the others
 * through the select one.
 */
#include "reference/pickers/company.h"


#include "core/services/parameters.h"
#include "outside/datos/tables/company.h"
#include "outside/datos/tables/fiscal.h"
#include "outside/datos/tables/personal.h"
#include "outside/datos/tables/reference.h"
#include "reference/families/select_browse.h"
#include "reference/families/tag_browse.h"
#include "reference/pickers/fiscal.h"
#include "reference/pickers/places.h"
#include "reference/pickers/quick_window.h"

namespace {

using pickers::field;
using pickers::on;
using reference::tab;

// ---- Sellers: one description over the three aliases ----

struct Vendedores {
    // The struct holds what differs between the three aliases; captions, prompts and locators are
    // the same for all and are written in the two builder functions.
    const char* procedure;
    // Used for the window label and for every field name, so "VEN3" gives the label "VEN3$ELEGIR"
    // and entries on fields of that alias. It has to be the prefix of the table given next.
    const char* prefix;
    // A reference, like the two keys: the struct owns nothing and relies on table objects that
    // outlive it.
    const datos::TableDef& table;
    // Orders the code tab, while by_name orders the two description tabs. Both must be keys of the
    // same alias as table.
    const datos::Key& by_code;
    const datos::Key& by_name;
    const char* title;
    const char* format;
    const char* active;   // the filter of every order
    // The text of the close button. The description passes the same text through button_label to
    // name the control, so changing it here keeps window and browse in agreement.
    const char* close;
    const char* close_icon;
};

// Builds the window half. The entries are tied to the fields of the alias in v, which is why each
// alias needs a window of its own and can't borrow another's.
rt::WindowDecl vendedores_window(const Vendedores& v) {
    return pickers::quick_window({
        .label = std::string(v.prefix) + "$ELEGIR",
        .title = v.title,
        .format = v.format,
        .close_text = v.close,
        .close_icon = v.close_icon,
        .tabs = {
            on("Por Descripción").prompt("Búsqueda Rápida:").entry(field(v.prefix, "DESCRIPCION"), "@s100"),
            on("(+)").prompt("Búsqueda Rápida:").entry(field(v.prefix, "DESCRIPCION"), "@s100"),
            on("Por Código").entry(field(v.prefix, "ID_VENDEDOR"), "@s10"),
        },
    });
}

// Active sellers only; every tab filters as typed, the code tab too, and no locator ignores case.
reference::SelectBrowseDesc vendedores(const Vendedores& v, const rt::WindowDecl& window) {
    const std::string_view code = field(v.prefix, "ID_VENDEDOR"), name = field(v.prefix, "DESCRIPCION");
    // The description keeps the addresses of window and of v.table, so both must outlive it; a
    // temporary window would leave a dangling pointer. The first two tabs share key and locator
    // field and differ only in contains(), which the "(+)" tab adds.
    return {
        .procedure = v.procedure,
        .window = &window,
        .table = &v.table,
        .columns = {code, name},
        .hot_fields = {field(v.prefix, "ACTIVO")},
        .tabs = {
            tab("Por Descripción").key(v.by_name).filter_locator(name).filter(v.active),
            tab("(+)").key(v.by_name).filter_locator(name).contains().filter(v.active),
            tab("Por Código").key(v.by_code).filter_locator(code).filter(v.active),
        },
        .hide_select_when_not_picking = true,
        .close = pickers::keep(pickers::button_label(v.close)),
        .remember_tab = true,
    };
}

// Shared by the second and third aliases; the first has a format of its own, with a narrower name
// column, 140 against 400.
const char* const kVendedoresList = "40L(2)|_M~Código~C(0)@s10@400L(2)|_M~Nombre~C(0)@s100@";
// Filled by position. The two keys have the same type, so swapping them would compile and only
// show as tabs sorted by the wrong field; the same goes for the neighbouring strings.
const Vendedores kVenOf{"Vendedores:Elegir", "VEN", VENDEDORES, VEN_PORVENDEDOR, VEN_PORDESCRIP_VEN,
                        "Elegir Vendedor / Cobrador", "40L(1)|_M~Código~C(0)S(17)@s10@140L(3)|_M~Descripción~C(0)@s100@",
                        "(VEN:ACTIVO = 1)", "Salir", "salir.ico"};
// The filter names this alias's own prefix. Text copied from another entry would test a field of a
// table that this browse doesn't list.
const Vendedores kVen2Of{"Vendedores2:Elegir", "VEN2", VENDEDORES2, VEN2_PORVENDEDOR, VEN2_PORDESCRIP_VEN,
                         "Elegir un Vendedor / Cobrador", kVendedoresList, "(VEN2:Activo= 1)", "Salir", "salir.ico"};
// The alias that the plans picker uses to choose a collector. It closes with "Cancelar" where the
// other two have "Salir", and the control name follows from that text.
const Vendedores kVen3Of{"Vendedores3:Elegir", "VEN3", VENDEDORES3, VEN3_PORVENDEDOR, VEN3_PORDESCRIP_VEN,
                         "Elegir un Vendedor / Cobrador", kVendedoresList, "(Ven3:Activo = 1)", "Cancelar",
                         "Cancelar.ico"};
const rt::Lazy<rt::WindowDecl> kVenWindow([] { return vendedores_window(kVenOf); });
const rt::Lazy<rt::WindowDecl> kVen2Window([] { return vendedores_window(kVen2Of); });
const rt::Lazy<rt::WindowDecl> kVen3Window([] { return vendedores_window(kVen3Of); });
// Each description must get the window made from the same struct. Pairing kVen2Of with kVenWindow
// would compile, but the entries would then belong to another alias than the list.
const rt::Lazy<reference::SelectBrowseDesc> kVen([] { return vendedores(kVenOf, kVenWindow); });
const rt::Lazy<reference::SelectBrowseDesc> kVen2([] { return vendedores(kVen2Of, kVen2Window); });
const rt::Lazy<reference::SelectBrowseDesc> kVen3([] { return vendedores(kVen3Of, kVen3Window); });

// ---- Sellers marked in tag set 110 ----

const rt::Lazy<rt::WindowDecl> kVenTagWindow([] { return pickers::quick_window({
    .label = "VENDEDORES$ELEGIRCONTAG",
    .title = "Marcar los Vendedor",
    .format = "13L(1)|_MIS(17)@s10@40L(1)|_M~Código~C(0)S(17)@s10@140L(3)|_M~Descripción~C(0)@s100@",
    .select_text = "C&ontinuar",
    .close_text = "&Salir",
    .close_icon = "salir.ico",
    .tabs = {
        on("Por Descripción").prompt("Búsqueda Rápida:").entry("VEN:DESCRIPCION", "@s100"),
        on("(+)").prompt("Búsqueda Rápida:").entry("VEN:DESCRIPCION", "@s100"),
        on("Por Código").entry("VEN:ID_VENDEDOR", "@s10"),
    },
    .side = {
        pickers::tag_button("?TagOne", "&Marcar", "Tag this item"),
        pickers::tag_button("?UntagOne", "&Desmarcar", "Untag this item"),
        pickers::tag_button("?TagAll", "Marcar &Todos", "Tag all items"),
        pickers::tag_button("?UntagAll", "Desmarcar T&odos", "Untag all items"),
    },
}); });

// "Por Código" carries no filter: it lists every seller, inactive and blank-coded ones too.
constexpr std::string_view kMarkable = "(VEN:ID_VENDEDOR <> '' AND VEN:ID_VENDEDOR <> '0' and VEN:Activo= 1)";

// The window's format has three columns and this list two, because the narrow first one is for the
// mark. The window offers just the four mark and unmark buttons of its side list, so the names of
// the flip, previous, next and done buttons are left empty.
const rt::Lazy<reference::TagBrowseDesc> kVenTag([] { return reference::TagBrowseDesc{
    .browse = {
        .procedure = "Vendedores:ElegirConTag",
        .window = &kVenTagWindow,
        .table = &VENDEDORES,
        .columns = {"VEN:ID_VENDEDOR", "VEN:DESCRIPCION"},
        .hot_fields = {"VEN:ACTIVO"},
        .tabs = {
            tab("Por Descripción").key(VEN_PORDESCRIP_VEN).filter_locator("VEN:DESCRIPCION").filter(kMarkable),
            tab("(+)").key(VEN_PORDESCRIP_VEN).filter_locator("VEN:DESCRIPCION").contains().filter(kMarkable),
            tab("Por Código").key(VEN_PORVENDEDOR).filter_locator("VEN:ID_VENDEDOR"),
        },
        .hide_select_when_not_picking = true,
        .close = "?Salir",
        .remember_tab = true,
    },
    .store = datos::TagStore::Posm,
    .set = 110,
    .key = "VEN:ID_VENDEDOR",
    .buttons = {.flip_one = {}, .prev_tag = {}, .flip_all = {}, .next_tag = {}, .done = {}},
    .untag_all_walks_list = true,
}; });

// ---- Ports: the table and its alias ----

struct Puertos {
    // Holds less than its seller counterpart: title, icons and close text are the same for the
    // table and its alias, and no filter is needed because every port is listed.
    const char* procedure;
    const char* prefix;
    const datos::TableDef& table;
    // As with the sellers, by_code serves the last tab and by_name the first two, and both must
    // belong to the table above.
    const datos::Key& by_code;
    const datos::Key& by_name;
    const char* format;
};

// The name entries take 50 characters and the code entry 3, the same pictures as the two columns
// in the formats below; a longer code would need both changed.
rt::WindowDecl puertos_window(const Puertos& p) {
    return pickers::quick_window({
        .label = std::string(p.prefix) + "$ELEGIR",
        .title = "Elegir un Puerto",
        .format = p.format,
        .select_icon = "elegir.ico",
        .close_text = "&Cancelar",
        .tabs = {
            on("Por Descripción").prompt("Búsqueda Rápida :").entry(field(p.prefix, "DESCRIPCION"), "@s50"),
            on("(+)").prompt("Búsqueda Rápida :").entry(field(p.prefix, "DESCRIPCION"), "@s50"),
            on("Por Código").entry(field(p.prefix, "ID_PUERTO"), "@s3"),
        },
    });
}

// Differs from the sellers in its locators: the two name tabs ignore case, and the code tab uses
// an entry locator instead of filtering. The address of window is kept here too, so it must
// outlive the description.
reference::SelectBrowseDesc puertos(const Puertos& p, const rt::WindowDecl& window) {
    const std::string_view code = field(p.prefix, "ID_PUERTO"), name = field(p.prefix, "DESCRIPCION");
    return {
        .procedure = p.procedure,
        .window = &window,
        .table = &p.table,
        .columns = {code, name},
        .tabs = {
            tab("Por Descripción").key(p.by_name).filter_locator(name).ignore_case(),
            tab("(+)").key(p.by_name).filter_locator(name).ignore_case().contains(),
            tab("Por Código").key(p.by_code).entry_locator(code),
        },
        .remember_tab = true,
    };
}

// Also filled by position, with the code key before the name key. The alias below repeats the list
// with a slightly narrower code column, 22 against 25.
const Puertos kPuertosOf{"Tab_Puertos:Elegir", "TTP", TAB_PUERTOS, TTP_PORID, TTP_PORDES,
                         "25L(2)|_M~Cód.~@s3@200L(2)|_M~Descripción~@s50@"};
const Puertos kPuertos2Of{"Tab_Puertos2:Elegir", "TTP2", TAB_PUERTOS2, TTP2_PORID, TTP2_PORDES,
                          "22L(2)|_M~Cód.~@s3@200L(2)|_M~Descripción~C@s50@"};
const rt::Lazy<rt::WindowDecl> kPuertosWindow([] { return puertos_window(kPuertosOf); });
const rt::Lazy<rt::WindowDecl> kPuertos2Window([] { return puertos_window(kPuertos2Of); });
// The struct and the window passed here have to be of the same alias, since the builder doesn't
// check that they match.
const rt::Lazy<reference::SelectBrowseDesc> kPuertos([] { return puertos(kPuertosOf, kPuertosWindow); });
const rt::Lazy<reference::SelectBrowseDesc> kPuertos2([] { return puertos(kPuertos2Of, kPuertos2Window); });

// ---- Plans, by number or by the collector chosen with the button ----

const rt::Lazy<rt::WindowDecl> kPlanosWindow([] { return pickers::quick_window({
    .label = "TAB_PLANOS$ELEGIR",
    .title = "Elegir un Plano",
    .format = "40L(2)|_M~Nro~@s10@40L(2)|_M~Matriz~@s10@[40L(2)|_M@s10@100L(2)|_M~Descripcion~@s100@]|_M~Cobrador / Vendedor~",
    .select_icon = "elegir.ico",
    .close_icon = "Cancelar.ico",
    .tabs = {
        on("Por Plano").entry("TPL:PLANO_NRO", "@s10"),
        on("Por Cobrador / Vendedor")
            .button("?ELEGIRCOB", "Elegir Cobrador / Vendedor")
            .control(rt::entry("?VEN3:DESCRIPCION").with_use("VEN3:DESCRIPCION").with_picture("@s100").as_read_only()
                         .at(94, 156, 120, 10)),
    },
}); });

// The second tab lists the plans of one collector. Its button "?ELEGIRCOB" runs
// Vendedores3_Elegir, and the row chosen in VENDEDORES3 gives the value to which TPL:ID_COBRADOR
// is limited; the window shows that row's name in a read-only entry. The button name is written
// both here and in the window and has to be the same.
const rt::Lazy<reference::SelectBrowseDesc> kPlanos([] { return reference::SelectBrowseDesc{
    .procedure = "Tab_Planos:Elegir",
    .window = &kPlanosWindow,
    .table = &TAB_PLANOS,
    .joins = {&VENDEDORES3, &VENDEDORES},
    .columns = {"TPL:PLANO_NRO", "TPL:PLANO_MATRIZ", "TPL:ID_COBRADOR", "VEN3:DESCRIPCION"},
    .hot_fields = {"VEN3:ID_VENDEDOR", "VEN:ID_VENDEDOR"},
    .tabs = {
        tab("Por Plano").key(TPL_PORID).filter_locator("TPL:PLANO_NRO"),
        tab("Por Cobrador / Vendedor")
            .key(TPL_PORCOB)
            .range("TPL:ID_COBRADOR", VENDEDORES3, "?ELEGIRCOB", Vendedores3_Elegir),
    },
}; });

// ---- Printers ----

const rt::Lazy<rt::WindowDecl> kImpresorasWindow([] { return pickers::quick_window({
    .label = "TAB_IMPRESORAS$ELEGIR",
    .title = "Elegir Impresora",
    .format = "25R(1)|_M~Nº~C(2)@n_3@100R(1)|_M~Descripción~C(2)@s60@1016L(1)|_M~Nombre Físico~C(2)@s254@",
    .tabs = {
        on("Por Descripción").prompt("Descripción:").entry("IMPRE:DESCRIPCION", "@s60"),
        on("(+)").prompt("Descripción:").entry("IMPRE:DESCRIPCION", "@s60"),
        on("Por Cod. Impresora").prompt("Cod.").entry("IMPRE:ID_IMPRESORA", "@n3"),
    },
}); });

// The printer numbered 0 is hidden on the first tab only.
const rt::Lazy<reference::SelectBrowseDesc> kImpresoras([] { return reference::SelectBrowseDesc{
    .procedure = "Tab_Impresoras:Elegir",
    .window = &kImpresorasWindow,
    .table = &TAB_IMPRESORAS,
    .columns = {"IMPRE:ID_IMPRESORA", "IMPRE:DESCRIPCION", "IMPRE:NOMBRE_FISICO"},
    .tabs = {
        tab("Por Descripción").key(IMPRE_PORDESC).filter_locator("IMPRE:DESCRIPCION").filter("((Impre:Id_Impresora<> 0))"),
        tab("(+)").key(IMPRE_PORDESC).filter_locator("IMPRE:DESCRIPCION").contains(),
        tab("Por Cod. Impresora").key(IMPRE_PORID).entry_locator("IMPRE:ID_IMPRESORA"),
    },
    .hide_select_when_not_picking = true,
}; });

// ---- Carriers: the active suppliers of the type the parameter "Transporte_Id" names ----

const rt::Lazy<rt::WindowDecl> kTransportesWindow([] { return pickers::quick_window({
    .label = "TRANSPORTES$ELEGIR",
    .title = "Elegir un Transportista",
    .format = "22R(1)|_M~Cód.~C(0)@n_6@130L(1)|_M~Razon Social~C(0)@s100@80L(1)|_M~Tipo~C(0)@s50@"
              "80R(1)|_M~Teléfonos~C(0)@s255@",
    .close_text = "&Cancelar",
    .close_icon = "Cancelar.ico",
    .tabs = {
        on("Por Razón Social").prompt("Búsqueda Rápida :").entry("PROVE:RAZON_SOCIAL", "@s100"),
        on("(+)").prompt("Búsqueda Rápida :").entry("PROVE:RAZON_SOCIAL", "@s100"),
        on("Por Código").entry("PROVE:ID_PROVEEDOR", "@n8"),
        on("Por Provincia").button("?ElegirProvincia", "Elegir Provincia")
            .control(rt::entry("?PROV:DESCRIPCION").with_use("PROV:DESCRIPCION").with_picture("@s35").as_read_only()
                         .at(94, 156, 120, 10)),
        on("Por Iva").button("?ElegirIva", "Elegir Tipo de Iva")
            .control(rt::entry("?IVA:DESCRIPCION").with_use("IVA:DESCRIPCION").with_picture("@s35").as_read_only()
                         .at(94, 156, 120, 10)),
        on("Por Cuit").entry("PROVE:CUIT", "P##-########-#P"),
    },
}); });

// Loc:Tipo is no table field but a local that kTransportes declares under user_locals, filled by
// carrier_type, so the two spellings must agree. With a type of 4, the list holds the active
// suppliers whose type is 4. All six tabs carry this filter.
constexpr std::string_view kCarriers = "(Prove:Activo = 1 AND PROVE:Id_Tipo_Pro = Loc:Tipo)";

// The carriers' supplier type, read once as the window opens; a fraction is cut off.
rt::Value carrier_type() {
    const rt::Value v = XPARAM.Get("Transporte_Id");
    return rt::Value(v.integer());
}

// The province and IVA tabs take their value from a picker opened by a button, not from typing,
// hence without_entry; the button names must be those in the window. IVAS is listed under uses
// because it isn't joined to the list and only serves the range of its tab. Within one IVA type,
// the step locator moves by supplier code.
const rt::Lazy<reference::SelectBrowseDesc> kTransportes([] { return reference::SelectBrowseDesc{
    .procedure = "Transportes:Elegir",
    .window = &kTransportesWindow,
    .table = &PROVEEDORES,
    .joins = {&PROVEEDORES_TIPOS, &TAB_LOCALIDADES, &TAB_PROVINCIAS, &TAB_PAISES},
    .uses = {&IVAS},
    .columns = {"PROVE:ID_PROVEEDOR", "PROVE:RAZON_SOCIAL", "PROTIP:DESCRIPCION", "PROVE:TELEFONO"},
    .hot_fields = {"PROVE:ID_PAIS", "PROVE:ID_PROVINCIA", "PROVE:ID_LOCALIDAD", "PROVE:ID_IVA", "PROVE:CUIT",
                   "PROVE:ACTIVO", "PROVE:ID_TIPO_PRO", "PROTIP:ID_TIPO_PRO"},
    .tabs = {
        tab("Por Razón Social").key(PROVE_PORNOMBRE_ID).incremental_locator("PROVE:RAZON_SOCIAL").filter(kCarriers),
        tab("(+)").key(PROVE_PORNOMBRE_ID).filter_locator("PROVE:RAZON_SOCIAL").contains().filter(kCarriers),
        tab("Por Código").key(PROVE_PORID).incremental_locator("PROVE:ID_PROVEEDOR").filter(kCarriers),
        // The country and the province together: province codes repeat across countries.
        tab("Por Provincia")
            .key(PROVE_PORPROV_LOC_ID)
            .without_entry()
            .range("PROVE:ID_PROVINCIA", TAB_PROVINCIAS, "?ElegirProvincia", Tab_Provincias_Elegir)
            .filter(kCarriers),
        tab("Por Iva")
            .key(PROVE_PORIVA_COD)
            .step_locator("PROVE:ID_PROVEEDOR")
            .without_entry()
            .range("PROVE:ID_IVA", IVAS, "?ElegirIva", Ivas_Elegir)
            .filter(kCarriers),
        tab("Por Cuit").key(PROVE_PORCUITRAZID).entry_locator("PROVE:CUIT").filter(kCarriers),
    },
    .hide_select_when_not_picking = true,
    .remember_tab = true,
    .user_locals = {{.name = "Loc:Tipo", .refresh = {}, .from = carrier_type}},
}; });

}  // namespace

// Like the other entry points, takes no arguments: a caller that wants a row back sets
// GlobalRequest to SelectRecord first and reads GlobalResponse afterwards, as choose_branch does
// with the branch picker.
void Transportes_Elegir() { reference::run_select_browse(kTransportes); }
void Vendedores_Elegir() { reference::run_select_browse(kVen); }
void Vendedores2_Elegir() { reference::run_select_browse(kVen2); }
// Also handed to the plans picker as the action of its collector button, so its signature has to
// stay one that range() accepts.
void Vendedores3_Elegir() { reference::run_select_browse(kVen3); }
// Uses the tag routine because its description carries a store, a set and a key besides the browse
// itself.
void Vendedores_ElegirConTag() { reference::run_tag_browse(kVenTag); }
void Tab_Puertos_Elegir() { reference::run_select_browse(kPuertos); }
void Tab_Puertos2_Elegir() { reference::run_select_browse(kPuertos2); }
void Tab_Planos_Elegir() { reference::run_select_browse(kPlanos); }
void Tab_Impresoras_Elegir() { reference::run_select_browse(kImpresoras); }
