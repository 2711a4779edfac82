/*
 * Describes the pick lists for client reference data and opens them. A list is a pair of
 * constants: a window declaration made by quick_window, and a browse description that points at
 * that window and gives each tab a table key and a way to search. Lists of the same shape come
 * from builder functions fed with a small record of texts, table and keys. The functions at the
 * end hand a description to run_select_browse or, for branches and contacts, to
 * run_filtered_select_browse with the client's id. Window and description each list the tabs with
 * the same captions in the same order, so a change to one belongs in the other.
 */
#include "clients/pickers/reference_pickers.h"

#include "outside/datos/tables/clients.h"
#include "reference/families/filtered_select_browse.h"
#include "reference/families/select_browse.h"
#include "reference/pickers/quick_window.h"

namespace {

using pickers::field;
using pickers::on;
using reference::tab;

// ---- States and campaigns: Elegir hidden when not picking, "Salir" closes ----

const rt::Lazy<rt::WindowDecl> kEstadosWindow([] { return pickers::quick_window({
    .label = "CLIENTES_ESTADOS$BROWSE",
    .title = "Elegir Estados de Clientes",
    .format = "31R(2)|_M~Código~C(0)@n_5@80L(2)|_M~Descripción~C(2)S(2)@s35@",
    .close_text = "Salir",
    .tabs = {
        on("Por Descripcion").prompt("Búsqueda Rápida:").entry("CLIEST:DESCRIPCION", "@s35"),
        on("(+)").prompt("Búsqueda Rápida:").entry("CLIEST:DESCRIPCION", "@s35"),
        on("Por Código").entry("CLIEST:ID_ESTADO_CLIENTE", "@n_5"),
    },
}); });

// The first two tabs walk the same key and search the same field; contains() is what sets the
// "(+)" tab apart. The close button reads "Salir" here, so its control is named in .close, which
// the lists with "&Cancelar" leave out.
const rt::Lazy<reference::SelectBrowseDesc> kEstados([] { return reference::SelectBrowseDesc{
    .procedure = "Clientes_Estados:Elegir",
    .window = &kEstadosWindow,
    .table = &CLIENTES_ESTADOS,
    .columns = {"CLIEST:ID_ESTADO_CLIENTE", "CLIEST:DESCRIPCION"},
    .tabs = {
        tab("Por Descripcion").key(CLIEST_PORDESCRIPCION).filter_locator("CLIEST:DESCRIPCION"),
        tab("(+)").key(CLIEST_PORDESCRIPCION).filter_locator("CLIEST:DESCRIPCION").contains(),
        tab("Por Código").key(CLIEST_PORCODIGO).incremental_locator("CLIEST:ID_ESTADO_CLIENTE"),
    },
    .hide_select_when_not_picking = true,
    .close = "?Salir",
}; });

// Leaves out campaign 0 and campaigns that are not active: number 12 with Activo = 0 is not
// offered. The filter belongs to a tab, so a new tab in kCampanas has to name it as the three
// there do.
constexpr std::string_view kActiveCampaign = "(CRMCA:ID_Camp <> 0 AND CRMCA:Activo = 1)";

// The format describes five columns and kCampanas names five fields in the same order; adding or
// moving a column means changing both.
const rt::Lazy<rt::WindowDecl> kCampanasWindow([] { return pickers::quick_window({
    .label = "CRM_CAMPANIAS$BROWSE",
    .title = "Elegir Campaña",
    .format = "32R(1)|_M~Campaña~CS(17)@n6@200L(1)|_M~Descripción~C(0)S(17)@s100@43R(1)|_M~Fecha Desde~C(0)S(17)@d6@"
              "40R(1)|_M~Fecha Hasta~C(0)S(17)@d6@28R(1)|_M~Lista Precios~C(0)S(17)@n-7@",
    .close_text = "Salir",
    .tabs = {
        on("Por Descripción").prompt("Búsqueda Rápida:").entry("CRMCA:DESCRIPCION", "@s100"),
        on("(+)").prompt("Búsqueda Rápida:").entry("CRMCA:DESCRIPCION", "@s100"),
        on("Por Código").entry("CRMCA:ID_CAMP", "@n6"),
    },
}); });

// CRMCA:ACTIVO is tested by the filter but is not a column, so it is listed as a hot field to be
// read with the row. The code tab uses a filter locator here, unlike the code tab of kEstados,
// which is incremental.
const rt::Lazy<reference::SelectBrowseDesc> kCampanas([] { return reference::SelectBrowseDesc{
    .procedure = "Campanas:Elegir",
    .window = &kCampanasWindow,
    .table = &CRM_CAMPANIAS,
    .columns = {"CRMCA:ID_CAMP", "CRMCA:DESCRIPCION", "CRMCA:FECHA_DESDE_D", "CRMCA:FECHA_HASTA_D",
                "CRMCA:ID_LISTA_PRECIO"},
    .hot_fields = {"CRMCA:ACTIVO"},
    .tabs = {
        tab("Por Descripción").key(CRMCA_PORDESCRIP).filter_locator("CRMCA:DESCRIPCION").filter(kActiveCampaign),
        tab("(+)").key(CRMCA_PORDESCRIP).filter_locator("CRMCA:DESCRIPCION").contains().filter(kActiveCampaign),
        tab("Por Código").key(CRMCA_PORID).filter_locator("CRMCA:ID_CAMP").filter(kActiveCampaign),
    },
    .hide_select_when_not_picking = true,
    .close = "?Salir",
    .remember_tab = true,
}; });

// ---- The plain group: reasons of state changes and client types, each also on its aliases ----

struct Plain {
    // The name the browse runs under, different for a table and its aliases.
    const char* procedure;
    // The field prefix of the table or alias. It also makes the window's label, so "CLIT2" gives
    // "CLIT2$BROWSE" and two lists with one prefix would share a label.
    const char* prefix;
    const char* id;        // the code field's name
    const char* title;
    // Must describe two columns, the code and then the description, because plain_picker supplies
    // those two in that order.
    const char* format;
    // The table and the keys are held by reference, so they must live as long as the record, and
    // both keys must belong to this table.
    const datos::TableDef& table;
    const datos::Key& by_id;
    const datos::Key& by_name;
};

// What varies between these lists is taken from the record; the tabs and the two pictures are
// fixed, @s50 for the description and @n-7 for the code. No button texts are given, so
// quick_window's own apply.
rt::WindowDecl plain_window(const Plain& p) {
    return pickers::quick_window({
        .label = std::string(p.prefix) + "$BROWSE",
        .title = p.title,
        .format = p.format,
        .tabs = {
            on("Por Descripción").entry(field(p.prefix, "DESCRIPCION"), "@s50"),
            on("(+)").entry(field(p.prefix, "DESCRIPCION"), "@s50"),
            on("Por Código").entry(field(p.prefix, p.id), "@n-7"),
        },
    });
}

// The description keeps the window's address and not a copy, so the argument must outlive it: pass
// one of the constants below, never a temporary.
reference::SelectBrowseDesc plain_picker(const Plain& p, const rt::WindowDecl& window) {
    // The names come from the same prefix and field name as in plain_window, so the locators here
    // search the fields that the window's entries use.
    const std::string_view id = field(p.prefix, p.id), name = field(p.prefix, "DESCRIPCION");
    return {
        .procedure = p.procedure,
        .window = &window,
        .table = &p.table,
        .columns = {id, name},
        .tabs = {
            tab("Por Descripción").key(p.by_name).filter_locator(name),
            tab("(+)").key(p.by_name).filter_locator(name).contains(),
            tab("Por Código").key(p.by_id).incremental_locator(id),
        },
    };
}

constexpr const char* kMotivosTitle = "Elegir el Motivo por Cambio de Estado";
constexpr const char* kMotivosFormat = "28R(2)|_M~Código~C(0)@n-7@200L(2)|_M~Descripción~C(0)@s50@";
constexpr const char* kTiposTitle = "Elegir el Tipo de Cliente";
// The same text as kMotivosFormat, used for the two aliases of the client types. The list on the
// client types table itself has its own format, which differs in the description column: 200L(1)
// there, 200L(2) here.
constexpr const char* kTiposAliasFormat = "28R(2)|_M~Código~C(0)@n-7@200L(2)|_M~Descripción~C(0)@s50@";

// The values are given by position, and the key by code comes before the key by description. Both
// have the same type, so swapping them would compile and leave the code tab ordered by
// description.
const Plain kMotivosOf{"Tab_Motivos_Est:Elegir", "TME", "ID_MOTIVO_EST", kMotivosTitle, kMotivosFormat,
                       TAB_MOTIVOS_EST, TME_PORID, TME_PORDES};
// The alias keeps the code field's name, the title and the format. Prefix, table and both keys
// have to change together, since a TME key would belong to the other table.
const Plain kMotivos2Of{"Tab_Motivos_Est2:Elegir", "TME2", "ID_MOTIVO_EST", kMotivosTitle, kMotivosFormat,
                        TAB_MOTIVOS_EST2, TME2_PORID, TME2_PORDES};
const Plain kTiposOf{"Clientes_Tipos:Elegir", "CLIT", "ID_TIPO_CLI", kTiposTitle,
                     "28R(2)|_M~Código~C(0)@n-7@200L(1)|_M~Descripción~C(0)@s50@", Clientes_Tipos, CLIT_PORID,
                     CLIT_PORDESCRIPCION};
// As with the reasons, the prefix, the table and the keys are the alias's own; the code field's
// name is the same in the three client type lists.
const Plain kTipos2Of{"Clientes_Tipos2:Elegir", "CLIT2", "ID_TIPO_CLI", kTiposTitle, kTiposAliasFormat,
                      CLIENTES_TIPOS2, CLIT2_PORID, CLIT2_PORDESCRIPCION};
const Plain kTipos3Of{"Clientes_Tipos3:Elegir", "CLIT3", "ID_TIPO_CLI", kTiposTitle, kTiposAliasFormat,
                      CLIENTES_TIPOS3, CLIT3_PORID, CLIT3_PORDESCRIPCION};

// Sections of the month with the days they cover; the choice button stays visible when disabled.
const rt::Lazy<rt::WindowDecl> kMesTramosWindow([] { return pickers::quick_window({
    .label = "TAB_MES_TRAMOS$ELEGIR",
    .title = "Elegir un Tramo del Mes",
    .format = "28R(2)|_M~Código~C(0)@n3@200L(2)|_M~Descripción~C(0)@s50@28R(2)|_M~Desde~C(0)@n3@28R(2)|_M~Hasta~C(0)@n3@",
    .close_text = "&Cancelar",
    .tabs = {
        on("Por Descripción  ").entry("TMT:DESCRIPCION", "@s50"),
        on("(+)").entry("TMT:DESCRIPCION", "@s50"),
        on("Por Código").entry("TMT:ID_MES_TRAMO", "@n3"),
    },
}); });

// The two blanks after "Descripción" are part of the caption and stand in the window as well;
// trimming one side would make the captions differ. The day limits DESDE and HASTA are shown as
// columns but have no tab of their own.
const rt::Lazy<reference::SelectBrowseDesc> kMesTramos([] { return reference::SelectBrowseDesc{
    .procedure = "Tab_Mes_Tramos:Elegir",
    .window = &kMesTramosWindow,
    .table = &TAB_MES_TRAMOS,
    .columns = {"TMT:ID_MES_TRAMO", "TMT:DESCRIPCION", "TMT:DESDE", "TMT:HASTA"},
    .tabs = {
        tab("Por Descripción  ").key(TMT_PORDESCRIP).filter_locator("TMT:DESCRIPCION"),
        tab("(+)").key(TMT_PORDESCRIP).filter_locator("TMT:DESCRIPCION").contains(),
        tab("Por Código").key(TMT_PORID).entry_locator("TMT:ID_MES_TRAMO"),
    },
}; });
// These five constants take a function that builds the window from its record, and the five
// descriptions below refer to them. A new list of this shape needs a record, a window, a
// description and a public function.
const rt::Lazy<rt::WindowDecl> kMotivosWindow([] { return plain_window(kMotivosOf); });
const rt::Lazy<rt::WindowDecl> kMotivos2Window([] { return plain_window(kMotivos2Of); });
const rt::Lazy<rt::WindowDecl> kTiposWindow([] { return plain_window(kTiposOf); });
const rt::Lazy<rt::WindowDecl> kTipos2Window([] { return plain_window(kTipos2Of); });
const rt::Lazy<rt::WindowDecl> kTipos3Window([] { return plain_window(kTipos3Of); });
// Passing the window constant turns it into a reference to the declaration it holds, so the window
// is built before the description that points at it.
const rt::Lazy<reference::SelectBrowseDesc> kMotivos([] { return plain_picker(kMotivosOf, kMotivosWindow); });
const rt::Lazy<reference::SelectBrowseDesc> kMotivos2([] { return plain_picker(kMotivos2Of, kMotivos2Window); });
const rt::Lazy<reference::SelectBrowseDesc> kTipos([] { return plain_picker(kTiposOf, kTiposWindow); });
const rt::Lazy<reference::SelectBrowseDesc> kTipos2([] { return plain_picker(kTipos2Of, kTipos2Window); });
const rt::Lazy<reference::SelectBrowseDesc> kTipos3([] { return plain_picker(kTipos3Of, kTipos3Window); });

// ---- Codes as texts: due-date types, promoters, form types ----

constexpr std::string_view kCodedDueDate = "(CVT:Id_Tipo_Venc <> '')";

// The ampersand marks the digit as the tab's access key and is part of the caption, as is the
// blank at the end of the first one; kVenc repeats both.
const rt::Lazy<rt::WindowDecl> kVencWindow([] { return pickers::quick_window({
    .label = "CLIENTES_VENC_TIPOS$BROWSE",
    .title = "Tipos de Vencimientos",
    .format = "40L(2)|_M~Código~C(0)@s10@400L(2)|_M~Descripción~C(0)@s100@",
    .close_text = "&Cancelar",
    .tabs = {
        on("&1) Por Descripción ").entry("CVT:DESCRIPCION", "@s100"),
        on("&2) (*)").entry("CVT:DESCRIPCION", "@s100"),
        on("&3) Por Código").entry("CVT:ID_TIPO_VENC", "@s10"),
    },
}); });

// The code is a text here, so the filter compares it with a text, where the campaigns compare a
// number. The three tabs search in three ways: incremental by description, contained text by
// description, and an entry locator by code. The filter is repeated on each of them, so that
// changing tabs does not change which rows can be chosen.
const rt::Lazy<reference::SelectBrowseDesc> kVenc([] { return reference::SelectBrowseDesc{
    .procedure = "Clientes_Venc_Tipos:Elegir",
    .window = &kVencWindow,
    .table = &CLIENTES_VENC_TIPOS,
    .columns = {"CVT:ID_TIPO_VENC", "CVT:DESCRIPCION"},
    .tabs = {
        tab("&1) Por Descripción ").key(CVT_PORDESCRIP).incremental_locator("CVT:DESCRIPCION").filter(kCodedDueDate),
        tab("&2) (*)").key(CVT_PORDESCRIP).filter_locator("CVT:DESCRIPCION").contains().filter(kCodedDueDate),
        tab("&3) Por Código").key(CVT_PORID).entry_locator("CVT:ID_TIPO_VENC").filter(kCodedDueDate),
    },
}; });

const rt::Lazy<rt::WindowDecl> kPromotoresWindow([] { return pickers::quick_window({
    .label = "CLIENTES_PROMOTORES$BROWSE",
    .title = "Elegir un Promotor / Promoción",
    .format = "40L(2)|_M~Código~C(0)@s10@200L(2)|_M~Descripción~C(0)@s50@",
    .tabs = {
        on("Por Descripción").entry("CLIPR:DESCRIPCION", "@s50"),
        on("(+)").entry("CLIPR:DESCRIPCION", "@s50"),
        on("Por Código").entry("CLIPR:ID_PROMOTOR", "@s10"),
    },
}); });

// Promoter codes are texts of up to ten characters, and this is the one list here whose code tab
// also uses contains(). It still walks the key by code, so the matches come in code order.
const rt::Lazy<reference::SelectBrowseDesc> kPromotores([] { return reference::SelectBrowseDesc{
    .procedure = "Clientes_Promotores:Elegir",
    .window = &kPromotoresWindow,
    .table = &CLIENTES_PROMOTORES,
    .columns = {"CLIPR:ID_PROMOTOR", "CLIPR:DESCRIPCION"},
    .tabs = {
        tab("Por Descripción").key(CLIPR_PORDES).filter_locator("CLIPR:DESCRIPCION"),
        tab("(+)").key(CLIPR_PORDES).filter_locator("CLIPR:DESCRIPCION").contains(),
        tab("Por Código").key(CLIPR_PORID).filter_locator("CLIPR:ID_PROMOTOR").contains(),
    },
    .remember_tab = true,
}; });

// Beside code and description the list shows three flags, for clients, suppliers and products, in
// the order in which kFormularios names their fields.
const rt::Lazy<rt::WindowDecl> kFormulariosWindow([] { return pickers::quick_window({
    .label = "TAB_FORMULARIOS_TIPOS$BROWSE",
    .title = "Elegor un Tipo de Formulario",
    .format = "40R(2)|_M~Código~C(0)@s10@150L(2)|_M~Descripción~C(0)@s100@35C|_M~Clientes~@n3B@"
              "39C|_M~Proveedores~@n3B@12C|_M~Productos~@n3B@",
    .tabs = {
        on("Por Descripción  ").entry("FORT:DESCRIPCION", "@s100"),
        on("(+)").entry("FORT:DESCRIPCION", "@s100"),
        on("Por Código").entry("FORT:ID_FORM", "@s10"),
    },
}); });

// No filter here: all form types are listed and the flags are shown as columns. The product lists
// further down read this table too but narrow it to one flag.
const rt::Lazy<reference::SelectBrowseDesc> kFormularios([] { return reference::SelectBrowseDesc{
    .procedure = "Tab_Formularios_Tipos:Elegir",
    .window = &kFormulariosWindow,
    .table = &TAB_FORMULARIOS_TIPOS,
    .columns = {"FORT:ID_FORM", "FORT:DESCRIPCION", "FORT:FLAG_CLIENTES", "FORT:FLAG_PROVEEDORES",
                "FORT:FLAG_PRODUCTOS"},
    .tabs = {
        tab("Por Descripción  ").key(FORT_PORDESC).filter_locator("FORT:DESCRIPCION"),
        tab("(+)").key(FORT_PORDESC).filter_locator("FORT:DESCRIPCION").contains(),
        tab("Por Código").key(FORT_PORID).entry_locator("FORT:ID_FORM"),
    },
}; });

// ---- Form types for products, on the table and its alias ----

struct ProductForms {
    const char* procedure;
    const char* prefix;
    // The tip of the code entry, the one text in the window that differs between the two lists.
    const char* code_tip;
    // A finished filter text and not one built from the prefix, so it must name the field with the
    // same prefix as the record.
    const char* only_products;
    const datos::TableDef& table;
    const datos::Key& by_id;
    const datos::Key& by_name;
};

// Gives its own texts and icons to both buttons, which is why product_forms has to name the
// controls "?Elegir" and "?Salir". The blank before "Elegir" is in the button's text but not in
// the control's name.
rt::WindowDecl product_forms_window(const ProductForms& p) {
    return pickers::quick_window({
        .label = std::string(p.prefix) + "$FORMULARIOS",
        .title = "Formularios",
        .format = "40L(2)|_M~Código~C(0)@s10@150L(2)|_M~Descripción~C(0)@s100@",
        .select_text = " Elegir",
        .select_icon = "elegir.ico",
        .close_text = "Salir",
        .close_icon = "salir.ico",
        .tabs = {
            on("Por Descripción  ").entry(field(p.prefix, "DESCRIPCION"), "@s100"),
            on("(+)").entry(field(p.prefix, "DESCRIPCION"), "@s100"),
            on("Por Código").entry(field(p.prefix, "ID_FORM"), "@s10", p.code_tip),
        },
    });
}

// Both description locators read the first tab's entry, as the resource binds them.
reference::SelectBrowseDesc product_forms(const ProductForms& p, const rt::WindowDecl& window) {
    const std::string_view id = field(p.prefix, "ID_FORM"), name = field(p.prefix, "DESCRIPCION");
    // The joined string is a temporary that ends with this statement, while the view is used
    // further down, so the text is handed to keep() first. For the prefix FORT the result is
    // "?FORT:DESCRIPCION".
    const std::string_view entry = pickers::keep("?" + std::string(name));
    return {
        .procedure = p.procedure,
        .window = &window,
        .table = &p.table,
        .columns = {id, name},
        .hot_fields = {field(p.prefix, "FLAG_PRODUCTOS")},
        .tabs = {
            tab("Por Descripción  ").key(p.by_name).filter_locator(name).bound_to(entry).filter(p.only_products),
            tab("(+)").key(p.by_name).filter_locator(name).contains().bound_to(entry).filter(p.only_products),
            tab("Por Código").key(p.by_id).entry_locator(id).filter(p.only_products),
        },
        .select = "?Elegir",
        .close = "?Salir",
    };
}

// FLAG_PRODUCTOS is not shown, yet the filter tests it, hence the hot field in product_forms. A
// form type with the flag at 0 appears in kFormularios but not here.
const ProductForms kProductFormsOf{"Cliente:Formularios:Elegir", "FORT", "Nro Concepto", "(FORT:Flag_Productos = 1)",
                                   TAB_FORMULARIOS_TIPOS, FORT_PORID, FORT_PORDESC};
// The alias needs its own prefix in the filter as well: with FORT there, the condition would test
// a field of the other table.
const ProductForms kProductForms2Of{"Cliente:Formularios2:Elegir", "FORT2", "", "(FORT2:Flag_Productos= 1)",
                                    TAB_FORMULARIOS_TIPOS2, FORT2_PORID, FORT2_PORDESC};
const rt::Lazy<rt::WindowDecl> kProductFormsWindow([] { return product_forms_window(kProductFormsOf); });
const rt::Lazy<rt::WindowDecl> kProductForms2Window([] { return product_forms_window(kProductForms2Of); });
// Like the plain lists, the description points into the window constant above it, so the two must
// be given the same record.
const rt::Lazy<reference::SelectBrowseDesc> kProductForms([] { return product_forms(kProductFormsOf, kProductFormsWindow); });
const rt::Lazy<reference::SelectBrowseDesc> kProductForms2([] { return product_forms(kProductForms2Of, kProductForms2Window); });

// ---- One client's branches and contacts: the client id reaches the rows as a bound value ----

const rt::Lazy<rt::WindowDecl> kSucursalesWindow([] { return pickers::quick_window({
    .label = "CLIENTES_SUC$BROWSE",
    .title = "Elegir una Sucursal",
    .format = "20R(2)|_M~Nro~C(0)@n5@80L(2)|_M~Descripción~C(0)@s100@80L(2)|_M~Dirección~C(0)@s100@"
              "40L(2)|_M~Cp~C(0)@s10@80L(2)|_M~Contacto~C(0)@s100@",
    .tabs = {
        on("Por Descripción").entry("CLIS:DESCRIPCION", "@s100"),
        on("(+)").entry("CLIS:DESCRIPCION", "@s100"),
        on("Por Código"),
    },
}); });

// The filter on the client is set for the whole browse and not for a tab, so it holds on all
// three. The 0 is the position of the bound value, the single one that Clientes_Suc_Elegir passes.
// The code tab has no entry in the window, and without_entry() says the same here; giving it a
// search means changing both places.
const rt::Lazy<reference::FilteredSelectBrowseDesc> kSucursales([] { return reference::FilteredSelectBrowseDesc{
    .browse = {
        .procedure = "Clientes_Suc:Elegir",
        .window = &kSucursalesWindow,
        .table = &CLIENTES_SUC,
        .columns = {"CLIS:NRO", "CLIS:DESCRIPCION", "CLIS:DIRECCION", "CLIS:CP", "CLIS:CONTACTO"},
        .hot_fields = {"CLIS:ID_CLIENTE"},
        .tabs = {
            tab("Por Descripción").key(CLIS_PORDESCRIP).filter_locator("CLIS:DESCRIPCION"),
            tab("(+)").key(CLIS_PORDESCRIP).filter_locator("CLIS:DESCRIPCION").contains(),
            tab("Por Código").key(CLIS_PORCLISUC).without_entry(),
        },
        .remember_tab = true,
        .sql_filter = reference::argument_equals("A.ID_CLIENTE", 0),
    },
}; });

// The contact picker's searches look for the contact's name (Razón Social), which its list keeps.
const rt::Lazy<rt::WindowDecl> kAdherentesWindow([] { return pickers::quick_window({
    .label = "CLIENTES_ADHERENTES$BROWSE",
    .title = "Elegir un Adherente",
    .format = "47R(2)|_M~Nro.~C(0)@n14@131L(2)|_M~Apellido~C(0)@s50@156L(2)|_M~Nombre~C(0)@s50@"
              "152L(2)|_M~Tel~C(0)@s255@500L(2)|_M~E-mail~C(0)@s254@",
    .tabs = {
        on("Por Descripción").entry("CADE:RAZON_SOCIAL", "@s100"),
        on("(+)").entry("CADE:RAZON_SOCIAL", "@s100"),
        on("Por Código"),
    },
}); });

// The list shows surname and first name, but the searches use CADE:RAZON_SOCIAL, which is not a
// column and so is listed as a hot field. Typing therefore matches that field's text, which need
// not be what the two visible columns show. As with the branches, value 0 is the client's id.
const rt::Lazy<reference::FilteredSelectBrowseDesc> kAdherentes([] { return reference::FilteredSelectBrowseDesc{
    .browse = {
        .procedure = "Clientes_Adherentes:Elegir",
        .window = &kAdherentesWindow,
        .table = &CLIENTES_ADHERENTES,
        .columns = {"CADE:ID_ADHERENTE", "CADE:APELLIDO", "CADE:NOMBRE", "CADE:TEL", "CADE:EMAIL"},
        .hot_fields = {"CADE:ID_CLIENTE", "CADE:RAZON_SOCIAL"},
        .tabs = {
            tab("Por Descripción").key(CADE_PORIDRAZ).filter_locator("CADE:RAZON_SOCIAL"),
            tab("(+)").key(CADE_PORIDRAZ).filter_locator("CADE:RAZON_SOCIAL").contains(),
            tab("Por Código").key(CADE_PORID).without_entry(),
        },
        .remember_tab = true,
        .sql_filter = reference::argument_equals("A.ID_CLIENTE", 0),
    },
}; });

}  // namespace

// The descriptions are private to this file, so these functions are the way in for other code.
// Each one names its own description; an alias must open its own, or it would read and position
// the wrong table.
void Clientes_Estados_Elegir() { reference::run_select_browse(kEstados); }
void Tab_Motivos_Est_Elegir() { reference::run_select_browse(kMotivos); }
void Tab_Motivos_Est2_Elegir() { reference::run_select_browse(kMotivos2); }
void Clientes_Tipos_Elegir() { reference::run_select_browse(kTipos); }
void Clientes_Tipos2_Elegir() { reference::run_select_browse(kTipos2); }
void Clientes_Tipos3_Elegir() { reference::run_select_browse(kTipos3); }
void Clientes_Venc_Tipos_Elegir() { reference::run_select_browse(kVenc); }
void Clientes_Promotores_Elegir() { reference::run_select_browse(kPromotores); }
void Tab_Formularios_Tipos_Elegir() { reference::run_select_browse(kFormularios); }
void Tab_Mes_Tramos_Elegir() { reference::run_select_browse(kMesTramos); }
void Campanas_Elegir() { reference::run_select_browse(kCampanas); }
// Opens the form types for products, while Tab_Formularios_Tipos_Elegir opens the unfiltered list
// on the same table.
void Cliente_Formularios_Elegir() { reference::run_select_browse(kProductForms); }
void Cliente_Formularios2_Elegir() { reference::run_select_browse(kProductForms2); }
// The id is widened to the 64-bit integer that the value takes. Its place in the braces, the
// first, is the position 0 that the filter in kSucursales refers to, so a further value must be
// added after it.
void Clientes_Suc_Elegir(std::int32_t client) {
    reference::run_filtered_select_browse(kSucursales, {rt::Value(static_cast<long long>(client))});
}
// The same rule as for the branches: the list holds one value, and kAdherentes reads it at
// position 0.
void Clientes_Adherentes_Elegir(std::int32_t client) {
    reference::run_filtered_select_browse(kAdherentes, {rt::Value(static_cast<long long>(client))});
}
