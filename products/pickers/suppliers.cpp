/*
 * Offers three pick lists: suppliers, suppliers of the second table set, and supplier types. Each
 * pairs a window declaration with a browse declaration whose tabs carry the same titles, and a
 * short public function runs it. The supplier list calls the supplier-type picker from one of its
 * own tabs, and also refreshes the mail data whenever the highlight moves. Both supplier lists
 * show active records only and expose the current company as a local value.
 */
#include "products/pickers/suppliers.h"

#include "integrations/mail_global.h"
#include "outside/datos/globals.h"
#include "outside/datos/tables/company.h"
#include "outside/datos/tables/fiscal.h"
#include "outside/datos/tables/reference.h"
#include "reference/families/select_browse.h"
#include "reference/pickers/fiscal.h"
#include "reference/pickers/places.h"
#include "reference/pickers/quick_window.h"

namespace {

using pickers::on;
using reference::tab;

// The six format columns follow the order of the browse's columns, so a column added to one must
// be added at the same place in the other. The Cuit picture sets eleven digits as two, eight and
// one: 12345678901 shows as 12-34567890-1.
const rt::Lazy<rt::WindowDecl> kProveedoresWindow([] { return pickers::quick_window({
    .label = "P103$QUICKWINDOW",
    .title = "Elegir un Proveedor",
    .format = "22R(1)|_M~Cód.~C(0)@n_6@41L(1)|_M~Cod.Externo~C(0)@s25@130L(1)|_M~Razon Social~C(0)@s100@"
              "100L(1)|_M~Nombre Fantasia~C(0)@s100@80L(1)|_M~Tipo~C(0)@s50@80R(1)|_M~Teléfonos~C(0)@s255@",
    .close_text = "&Cancelar",
    .close_icon = "Cancelar.ico",
    .tabs = {
        on("Por Razón Social").prompt("Búsqueda Rápida :").entry("PROVE:RAZON_SOCIAL", "s100"),
        on("(+)").prompt("Búsqueda Rápida :").entry("PROVE:RAZON_SOCIAL", "s100"),
        on("Por Código").entry("PROVE:ID_PROVEEDOR", "n8", "Nro Proveedor"),
        on("Por Cod.Externo").entry("PROVE:ID_PROVEEDOR_EXTERNO", "s25"),
        on("Por Provincia").button("?ELEGIRPROV", "Elegir Provincia").shows("PROV:DESCRIPCION", "@s35"),
        on("Por Tipo").button("?ELEGIRTIPO", "Elegir Tipo").shows("PROTIP:DESCRIPCION", "@s50"),
        on("Por Iva").button("?IVA", "Elegir Tipo de Iva").shows("IVA:DESCRIPCION", "@s35"),
        on("Por Cuit").entry("PROVE:CUIT", "P##-########-#P", "Cuit de la Empresa"),
        on("Por Nombre Fantasía").entry("PROVE:NOMBRE_FANTASIA", "s100"),
    },
}); });

// Set on all nine tabs one by one; a new tab without it would list inactive suppliers too.
constexpr std::string_view kActive = "(Prove:Activo = 1)";

// Takes the supplier from the PROVE buffer and ignores the browse it is given, so the buffer must
// hold the highlighted row. The e-mail is not a column of the list, which is why PROVE:EMAIL
// stands among the hot fields.
void mail_highlighted(reference::SelectBrowse&) {
    MAILGLOBAL(PROVE.RAZON_SOCIAL.get().text(), PROVE.EMAIL.get().text(), "", "");
}

// The province, type and Iva tabs each narrow the list to one value, chosen with the button named
// in their range. Of these only the Iva tab has a locator, which steps by supplier number because
// its tab has no entry. The first two tabs share the key and the searched field, but the second
// matches text anywhere in the name and states the entry control it is bound to.
const rt::Lazy<reference::SelectBrowseDesc> kProveedores([] {
    reference::SelectBrowseDesc d{
        .procedure = "Proveedores:Elegir",
        .window = &kProveedoresWindow,
        .table = &PROVEEDORES,
        .joins = {&PROVEEDORES_TIPOS, &TAB_LOCALIDADES, &TAB_PROVINCIAS},
        .uses = {&IVAS, &TAB_PAISES},
        .columns = {"PROVE:ID_PROVEEDOR", "PROVE:ID_PROVEEDOR_EXTERNO", "PROVE:RAZON_SOCIAL", "PROVE:NOMBRE_FANTASIA",
                    "PROTIP:DESCRIPCION", "PROVE:TELEFONO"},
        .hot_fields = {"PROVE:EMAIL", "PROVE:ID_PAIS", "PROVE:ID_PROVINCIA", "PROVE:ID_LOCALIDAD", "PROVE:ID_TIPO_PRO",
                       "PROVE:ID_IVA", "PROVE:CUIT"},
        .tabs = {
            tab("Por Razón Social").key(PROVE_PORNOMBRE_ID).incremental_locator("PROVE:RAZON_SOCIAL").filter(kActive),
            tab("(+)").key(PROVE_PORNOMBRE_ID).filter_locator("PROVE:RAZON_SOCIAL").contains()
                .bound_to("?PROVE:RAZON_SOCIAL").filter(kActive),
            tab("Por Código").key(PROVE_PORID).incremental_locator("PROVE:ID_PROVEEDOR").filter(kActive),
            tab("Por Cod.Externo").key(PROVE_PORIDEXTERNO).entry_locator("PROVE:ID_PROVEEDOR_EXTERNO").filter(kActive),
            tab("Por Provincia").key(PROVE_PORPROV_LOC_ID).filter(kActive)
                .range("PROVE:ID_PROVINCIA", TAB_PROVINCIAS, "?ELEGIRPROV", Tab_Provincias_Elegir),
            tab("Por Tipo").key(PROVE_PORTIPO).filter(kActive)
                .range("PROVE:ID_TIPO_PRO", PROVEEDORES_TIPOS, "?ELEGIRTIPO", Proveedores_Tipos_Elegir),
            tab("Por Iva").key(PROVE_PORIVA_COD).step_locator("PROVE:ID_PROVEEDOR").without_entry().filter(kActive)
                .range("PROVE:ID_IVA", IVAS, "?IVA", Ivas_Elegir),
            tab("Por Cuit").key(PROVE_PORCUITRAZID).entry_locator("PROVE:CUIT").filter(kActive),
            tab("Por Nombre Fantasía").key(PROVE_PORFANT).filter_locator("PROVE:NOMBRE_FANTASIA").contains()
                .filter(kActive),
        },
        .remember_tab = true,
    };
    // Hooked to the selection change rather than to the final pick, so the mail data follows the
    // highlight while the user is still browsing.
    d.on_new_selection = mail_highlighted;
    // The value comes from a function that reads the global when it is called, so the company is
    // not frozen at the moment this description is built.
    d.user_locals.push_back({.name = "Loc:Id_Empresa", .refresh = {}, .from = [] {
                                 return rt::Value(static_cast<long long>(GLO.ID_EMPRESA.get()));
                             }});
    return d;
});

// Has four tabs and four columns, in the order kProveedores2 lists them. Its close button is
// captioned "Salir", and the browse names "?Salir" as its close control, so the two should change
// together.
const rt::Lazy<rt::WindowDecl> kProveedores2Window([] { return pickers::quick_window({
    .label = "P98$QUICKWINDOW",
    .title = "Elegir un Proveedor",
    .format = "22R(1)|_M~Cód.~C(0)@n_6@47L(1)|_M~Por Cod.Externo~C(0)@s25@130L(1)|_M~Razon Social~C(0)@s100@"
              "80L(1)|_M~Tel~C(0)@s50@",
    .close_text = "Salir",
    .close_icon = "salir.ico",
    .tabs = {
        on("Por Razón Social").prompt("Búsqueda Rápida :").entry("PROV2:RAZON_SOCIAL", "s100"),
        on("(+)").prompt("Búsqueda Rápida :").entry("PROV2:RAZON_SOCIAL", "s100"),
        on("Por Código").entry("PROV2:ID_PROVEEDOR", "n9", "Nro Proveedor"),
        on("Por Cod.Externo").entry("PROV2:ID_PROVEEDOR_EXTERNO", "s25"),
    },
}); });

// The second set has its own field prefix, so the filter of the first list cannot serve here.
constexpr std::string_view kActive2 = "(Prov2:Activo = 1)";

// Works on PROVEEDORES2 and its own keys, without joined tables or range tabs. No selection hook
// is set, so moving through this list does not call mail_highlighted. The first tab uses a filter
// locator, where the first list uses an incremental one on the same kind of field.
const rt::Lazy<reference::SelectBrowseDesc> kProveedores2([] {
    reference::SelectBrowseDesc d{
        .procedure = "Proveedores2:Elegir",
        .window = &kProveedores2Window,
        .table = &PROVEEDORES2,
        .columns = {"PROV2:ID_PROVEEDOR", "PROV2:ID_PROVEEDOR_EXTERNO", "PROV2:RAZON_SOCIAL", "PROV2:TELEFONO"},
        .tabs = {
            tab("Por Razón Social").key(PROV2_PORRAZID).filter_locator("PROV2:RAZON_SOCIAL").filter(kActive2),
            tab("(+)").key(PROV2_PORNOMBRE_ID).filter_locator("PROV2:RAZON_SOCIAL").contains()
                .bound_to("?PROV2:RAZON_SOCIAL").filter(kActive2),
            tab("Por Código").key(PROV2_PORID).incremental_locator("PROV2:ID_PROVEEDOR").filter(kActive2),
            tab("Por Cod.Externo").key(PROV2_PORIDEXTERNO).entry_locator("PROV2:ID_PROVEEDOR_EXTERNO").filter(kActive2),
        },
        .close = "?Salir",
        .remember_tab = true,
    };
    d.user_locals.push_back({.name = "Loc:Id_Empresa", .refresh = {}, .from = [] {
                                 return rt::Value(static_cast<long long>(GLO.ID_EMPRESA.get()));
                             }});
    return d;
});

// Two columns, number and description, in the order of the browse's columns.
const rt::Lazy<rt::WindowDecl> kTiposWindow([] { return pickers::quick_window({
    .label = "P118$QUICKWINDOW",
    .title = "Elegir Tipos de Proveedores",
    .format = "23R(1)|M~Tipo~C(0)@n-7@80L(1)|M~Descripción~C(0)@s50@",
    .select_icon = "elegir.ico",
    .close_text = "Salir",
    .close_icon = "salir.ico",
    .tabs = {
        on("Por Descripción").entry("PROTIP:DESCRIPCION", "s50"),
        on("(+)").entry("PROTIP:DESCRIPCION", "s50"),
        on("Por Código").entry("PROTIP:ID_TIPO_PRO", "n-7"),
    },
}); });

// No tab has a filter, so the list shows all types. The two description tabs share one key and
// differ in the search: "(+)" also finds the text in the middle of a description.
const rt::Lazy<reference::SelectBrowseDesc> kTipos([] { return reference::SelectBrowseDesc{
    .procedure = "Proveedores_Tipos:Elegir",
    .window = &kTiposWindow,
    .table = &PROVEEDORES_TIPOS,
    .columns = {"PROTIP:ID_TIPO_PRO", "PROTIP:DESCRIPCION"},
    .tabs = {
        tab("Por Descripción").key(PROTIP_PORDESCRIP).filter_locator("PROTIP:DESCRIPCION"),
        tab("(+)").key(PROTIP_PORDESCRIP).filter_locator("PROTIP:DESCRIPCION").contains().bound_to("?PROTIP:DESCRIPCION"),
        tab("Por Código").key(PROTIP_PORID).entry_locator("PROTIP:ID_TIPO_PRO"),
    },
    .close = "?Salir",
}; });

}  // namespace

// The saleable product list passes this function as the picker of its supplier range, so it can
// open on top of another browse and must leave the choice in PROVE, where that range looks.
void Proveedores_Elegir() { reference::run_select_browse(kProveedores); }
void Proveedores2_Elegir() { reference::run_select_browse(kProveedores2); }
// Also the picker behind "?ELEGIRTIPO" in the supplier list, whose range then takes the type from
// PROVEEDORES_TIPOS.
void Proveedores_Tipos_Elegir() { reference::run_select_browse(kTipos); }
