/*
 * Defines three small test tables with their keys, and the select-browse members that run over
 * them. Each member joins a window declaration to a description, and the two meet by control
 * labels and field names, which must match as text. The provinces member also calls the countries
 * member, to choose the country its second tab is limited to.
 */
#include "reference/families/tests/fixture_members.h"

#include <utility>
#include <vector>

// Each table has a primary key on its code and a key on its description without regard to case,
// the two orders the tabs choose from.
MOLTRA_DEFINE_TABLE(TST_SBTIPOS, SBT, TST_SBTIPOS_Record, "TST_SBTIPOS")
MOLTRA_DEFINE_KEY(SBT_PORID, TST_SBTIPOS, "SBT:PorId", datos::kPrimary, "ID")
MOLTRA_DEFINE_KEY(SBT_PORDESCRIP, TST_SBTIPOS, "SBT:PorDescrip", datos::kNoCase, "DESCRIPCION")

MOLTRA_DEFINE_TABLE(TST_SBPAISES, SBP, TST_SBPAISES_Record, "TST_SBPAISES")
MOLTRA_DEFINE_KEY(SBP_PORID, TST_SBPAISES, "SBP:PorId", datos::kPrimary, "ID_PAIS")
MOLTRA_DEFINE_KEY(SBP_PORDESCRIP, TST_SBPAISES, "SBP:PorDescrip", datos::kNoCase, "DESCRIPCION")

MOLTRA_DEFINE_TABLE(TST_SBPROVINCIAS, SBV, TST_SBPROVINCIAS_Record, "TST_SBPROVINCIAS")
MOLTRA_DEFINE_KEY(SBV_PORPAIS_ID, TST_SBPROVINCIAS, "SBV:PorPais_Id", datos::kPrimary, "ID_PAIS", "ID_PROVINCIA")
MOLTRA_DEFINE_KEY(SBV_PORDESCRIP, TST_SBPROVINCIAS, "SBV:PorDescrip", datos::kNoCase, "DESCRIPCION")
MOLTRA_DEFINE_RELATION(TST_SBPROVINCIAS, TST_SBPAISES, SBP_PORID, "ID_PAIS")

namespace fixture {

using reference::tab;

namespace {

// Builds a tab with a prompt and a search entry. The label and the field are separate parameters
// because two entries may edit the same field: the types window has "?SBT:DESCRIPCION" and
// "?SBT:DESCRIPCION:2", both on SBT:DESCRIPCION.
rt::ControlDecl search_tab(const char* label, const char* text, const char* prompt, const char* entry,
                           const char* use) {
    return rt::tab(label, text).with({
        rt::prompt(prompt, "Búsqueda Rápida :").at(10, 156, 62, 10),
        rt::entry(entry).with_use(use).with_picture("@s50").at(74, 156, 136, 10),
    });
}

// A picker's window: the list, "&Elegir", the sheet with its tabs, "Cancelar", then the rest.
rt::WindowDecl picker_window(const char* label, const char* title, const char* format, std::vector<rt::ControlDecl> tabs,
                             std::vector<rt::ControlDecl> more = {}) {
    rt::WindowDecl w{.label = label, .title = title, .icon = {}, .controls = {}};
    // These four controls open each picker window in this order, under the same labels; only the
    // tabs, the format and the additions differ.
    w.controls = {rt::list("?List").with_format(format).at(4, 4, 212, 60), rt::button("?Elegir", "&Elegir"),
                  rt::sheet("?CurrentTab").with(std::move(tabs)), rt::button("?Cancelar", "Cancelar")};
    // Additions go after "Cancelar", so they do not change the order of the shared controls.
    w.controls.insert(w.controls.end(), more.begin(), more.end());
    return w;
}

const rt::WindowDecl kPaisesWindow = picker_window(
    "TST$PAISES", "Elegir País", "20L(2)|M~Cód.~@s3@80L(2)|M~Descripcion~@s50@",
    {search_tab("?Tab:1", "Por Descripción", "?Prompt:1", "?SBP:DESCRIPCION", "SBP:DESCRIPCION")});

// The second tab has no search entry. Its button carries the label that the range in kProvincias
// names, and the string shows the chosen country through SBP:DESCRIPCION.
const rt::WindowDecl kProvinciasWindow = picker_window(
    "TST$PROVINCIAS", "Elegir Provincia", "20L(2)|M~Cód.~@s3@80L(2)|M~Descripcion~@s50@",
    {
        search_tab("?Tab:1", "Por Descripción", "?Prompt:1", "?SBV:DESCRIPCION", "SBV:DESCRIPCION"),
        rt::tab("?Tab:2", "Por País").with({
            rt::button("?ElegirPais", "Elegir País"),
            rt::string_ctl("?SBP:DESCRIPCION", "").with_use("SBP:DESCRIPCION"),
        }),
    });

}  // namespace

// The sheet's three tabs stand in the same order as the tabs in tipos(); a tab added to one needs
// its partner in the other.
const rt::WindowDecl kTiposWindow = picker_window(
    "TST$TIPOS", "Elegir tipo", "40L(2)|M~Cód.~@s10@80L(2)|M~Descripcion~@s50@40L(2)|M~Estado~@s10@",
    {
        search_tab("?Tab:1", "Por Descripción", "?Prompt:1", "?SBT:DESCRIPCION", "SBT:DESCRIPCION"),
        search_tab("?Tab:2", "(+)", "?Prompt:2", "?SBT:DESCRIPCION:2", "SBT:DESCRIPCION"),
        rt::tab("?Tab:3", "Por Código").with({rt::entry("?SBT:ID").with_use("SBT:ID").with_picture("@s10")}),
    },
    {
        rt::button("?Agregar", "&Agregar"),
        rt::button("?Cambiar", "&Cambiar"),
        rt::button("?Borrar", "&Borrar"),
        rt::entry("?LOC:ACTIVO").with_use("LOC:ACTIVO").with_picture("@n1"),
        rt::button("?Refrescar", "Refrescar"),
    });

// Returns a new description on each call, so a test can change its copy without affecting another
// test. The first two tabs share key and field and differ only in contains(), while the third goes
// by code with an entry locator.
reference::SelectBrowseDesc tipos() {
    return {
        .procedure = "Tst_Tipos:Elegir",
        .window = &kTiposWindow,
        .table = &TST_SBTIPOS,
        .columns = {"SBT:ID", "SBT:DESCRIPCION"},
        .tabs = {
            tab("Por Descripción").key(SBT_PORDESCRIP).filter_locator("SBT:DESCRIPCION").ignore_case(),
            tab("(+)").key(SBT_PORDESCRIP).filter_locator("SBT:DESCRIPCION").ignore_case().contains(),
            tab("Por Código").key(SBT_PORID).entry_locator("SBT:ID"),
        },
        .hide_select_when_not_picking = true,
    };
}

// Keeps the addresses of the window and the table, both of which live as long as the program.
const reference::SelectBrowseDesc kPaises{
    .procedure = "Tst_Paises:Elegir",
    .window = &kPaisesWindow,
    .table = &TST_SBPAISES,
    .columns = {"SBP:ID_PAIS", "SBP:DESCRIPCION"},
    .tabs = {tab("Por Descripción").key(SBP_PORDESCRIP).filter_locator("SBP:DESCRIPCION").ignore_case()},
};

// The country tab uses the key on country and province code: the range fixes the first part,
// SBV:ID_PAIS, and the locator steps through the second. For country "AR", only provinces stored
// with "AR" are listed, in code order.
const reference::SelectBrowseDesc kProvincias{
    .procedure = "Tst_Provincias:Elegir",
    .window = &kProvinciasWindow,
    .table = &TST_SBPROVINCIAS,
    .columns = {"SBV:ID_PROVINCIA", "SBV:DESCRIPCION"},
    .tabs = {
        tab("Por Descripción").key(SBV_PORDESCRIP).filter_locator("SBV:DESCRIPCION").ignore_case(),
        tab("Por País")
            .key(SBV_PORPAIS_ID)
            .step_locator("SBV:ID_PROVINCIA")
            .without_entry()
            .range("SBV:ID_PAIS", TST_SBPAISES, "?ElegirPais", Tst_Paises_Elegir),
    },
    .remember_tab = true,
};

// A plain function without arguments, so that kProvincias can pass it to range() as the picker for
// the country.
void Tst_Paises_Elegir() { reference::run_select_browse(kPaises); }
void Tst_Provincias_Elegir() { reference::run_select_browse(kProvincias); }

}  // namespace fixture
