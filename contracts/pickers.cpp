/*
 * Describes the pickers for time units, contract types, groups and sub-groups as data, each a
 * window plus a browse with its table, columns and tabs, and runs them from the short functions at
 * the end. Contract types add a rights check: the window keeps the user in TypeRights, and
 * type_allowed counts in CONTRATOS_TIPOS_USERS for the type now in the CONTIP buffer, both to hide
 * rows and to refuse a choice. Two pickers take an argument, an SQL condition for types and a
 * group code for sub-groups, which reaches the browse as argument 0.
 */
#include "contracts/pickers.h"

#include <string>

#include "core/services/trace.h"
#include "outside/datos/globals.h"
#include "outside/datos/view_manager.h"
#include "outside/datos/tables/contracts.h"
#include "outside/datos/tables/services.h"
#include "outside/datos/xresp.h"
#include "outside/kits/security.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/text.h"
#include "reference/families/filtered_select_browse.h"
#include "reference/families/select_browse.h"
#include "reference/pickers/quick_window.h"

namespace {

using pickers::on;
using reference::tab;

// ---- Time units ----

const rt::Lazy<rt::WindowDecl> kUnitsWindow([] { return pickers::quick_window({
    .label = "UNIDADES_TIEMPO$ELEGIR",
    .title = "Unidades de Tiempo",
    .format = "40C|_M~Código~C(0)@s3@200L(2)|_M~Descripción~C(0)@s60@40R(2)|_M~Cant. Dias~C(0)@n5@",
    .close_text = "Salir",
    .tabs = {
        on("Por Descripción").entry("TUNIT:DESCRIPCION", "@s60"),
        on("(+)").entry("TUNIT:DESCRIPCION", "@s60"),
        on("Por Código").entry("TUNIT:ID_TIEMPO", "@s3"),
    },
}); });

// The tabs repeat the texts and the order of those in kUnitsWindow, as in the other pickers here;
// change both together. The first two tabs share a key and a locator field and differ in that the
// second searches for the text anywhere in the description.
const rt::Lazy<reference::SelectBrowseDesc> kUnits([] { return reference::SelectBrowseDesc{
    .procedure = "Unidades_Tiempo:Elegir",
    .window = &kUnitsWindow,
    .table = &TAB_UNI_TIEMPO,
    .columns = {"TUNIT:ID_TIEMPO", "TUNIT:DESCRIPCION", "TUNIT:CANTIDAD_DIAS"},
    .tabs = {
        tab("Por Descripción").key(TUNIT_PORDESCRIP_UNID_TIEMPO).filter_locator("TUNIT:DESCRIPCION"),
        tab("(+)").key(TUNIT_PORDESCRIP_UNID_TIEMPO).filter_locator("TUNIT:DESCRIPCION").contains(),
        tab("Por Código").key(TUNIT_PORUNI_TIEMPO).filter_locator("TUNIT:ID_TIEMPO").ignore_case(),
    },
    .close = "?Salir",
    .resize_max = false,
}; });

// ---- Contract types, each open to the users listed for it (to everybody when none is) ----

struct TypeRights {
    // Until the window has read its user, this value makes type_allowed say yes without a query.
    std::int32_t user = datos::kUnrestrictedUser;
    bool told = false;   // a failed rights count is said once per window
};

// Joining TypeRights to the browse gives each open window its own user and its own told flag.
class ContractTypes : public reference::SelectBrowse, public TypeRights {
public:
    using SelectBrowse::SelectBrowse;
};

// The same types under the caller's SQL condition.
class FilteredContractTypes : public reference::FilteredSelectBrowse, public TypeRights {
public:
    using FilteredSelectBrowse::FilteredSelectBrowse;
};

// A cast sideways from the browse to the other base of the same window object. It works for the
// two classes above and throws std::bad_cast for any other browse, so a description made by
// types_picker must be run with one of them.
TypeRights& types_of(reference::SelectBrowse& b) { return dynamic_cast<TypeRights&>(b); }

// Hides the row, and says why once, when its rights cannot be read.
bool allowed_here(reference::SelectBrowse& b) {
    // Serves both the row check and the veto on the chosen row. As told lives in the window, the
    // two share one message; without it, a list of 50 unreadable types would bring up 50 messages.
    TypeRights& w = types_of(b);
    bool failed = false;
    const bool allowed = contracts::type_allowed(w.user, failed);
    if (failed && !w.told) {
        w.told = true;
        rt::message("No se pudieron leer los usuarios autorizados del tipo de contrato.\n" + rt::error_text(), "Error",
                    rt::Icon::Stop, rt::kButtonOk);
    }
    return allowed;
}

// Narrows the first three tabs of the types picker; the fourth asks for the opposite, Activo = 0.
constexpr std::string_view kActiveType = "(ConTip:Activo = 1)";

const rt::Lazy<rt::WindowDecl> kTypesWindow([] { return pickers::quick_window({
    .label = "CONTRATOS_TIPOS$ELEGIR",
    .title = "Elegir un Tipo de Contrato",
    .format = "32R(2)|_M~Código~C(0)@n-7@200L(2)|_M~Descripción~C(0)@s50@",
    .close_text = "&Cancelar",
    .tabs = {
        on("&1) Por Descripción").entry("CONTIP:DESCRIPCION", "@s50"),
        on("&2) (*)").entry("CONTIP:DESCRIPCION", "@s50"),
        on("&3) Por Código").entry("CONTIP:ID_TIPO_CON", "@n-7"),
        on("&4) Inactivos").entry("CONTIP:DESCRIPCION", "@s50"),
    },
}); });

// Returns a new description on each call, so kTypesConFiltro can add its SQL filter without
// changing kTypes, while both keep the same tabs and rights. The fourth tab is bound to the
// control ending in :3 because its entry is the third on CONTIP:DESCRIPCION: the tab by code uses
// another field.
reference::SelectBrowseDesc types_picker(std::string_view procedure) { return reference::SelectBrowseDesc{
    .procedure = procedure,
    .window = &kTypesWindow,
    .table = &Contratos_Tipos,
    .uses = {&XRESPUESTA, &CONTRATOS_TIPOS_USERS},
    .columns = {"CONTIP:ID_TIPO_CON", "CONTIP:DESCRIPCION"},
    .hot_fields = {"CONTIP:ACTIVO"},
    .tabs = {
        tab("&1) Por Descripción").key(CONTIP_PORDES).incremental_locator("CONTIP:DESCRIPCION").filter(kActiveType),
        tab("&2) (*)").key(CONTIP_PORDES).filter_locator("CONTIP:DESCRIPCION").contains().filter(kActiveType),
        tab("&3) Por Código").key(CONTIP_PORID).incremental_locator("CONTIP:ID_TIPO_CON").filter(kActiveType),
        tab("&4) Inactivos")
            .key(CONTIP_PORDES)
            .filter_locator("CONTIP:DESCRIPCION")
            .contains()
            .bound_to("?CONTIP:DESCRIPCION:3")
            .filter("(ConTip:Activo = 0)"),
    },
    .close = "?Cancelar",
    .remember_tab = true,
    // The user is read once, as the window opens; the rights of each row are asked every time.
    .row_check = {
        .applies = [](reference::SelectBrowse& b) {
            // Storing the user here is a side effect that the verdict and the veto rely on. For an
            // unrestricted user the answer is false and the rows go unchecked, which saves up to
            // two counts for each of them. The veto still runs then, and passes at the first test
            // of type_allowed.
            types_of(b).user = Security_.CurrentUser(1);
            return types_of(b).user != datos::kUnrestrictedUser;
        },
        .verdict = [](reference::SelectBrowse& b) { return allowed_here(b) ? datos::kRecordOK : datos::kRecordFiltered; },
    },
    .veto = {
        .refuses = [](reference::SelectBrowse& b) { return !allowed_here(b); },
        .text = "Usuario no autorizado para asignar este Tipo de Contrato.",
        .caption = "ATENCIÓN",
        .icon = rt::Icon::Question,
    },
}; }

const rt::Lazy<reference::SelectBrowseDesc> kTypes([] { return types_picker("Contratos_Tipos:Elegir"); });

// The caller's condition, without its trailing blanks, before every read of rows: one that begins
// with "+" narrows each tab, any other takes the place of the tab's own condition. It is SQL that
// the suite's modules write; it goes in parentheses so that an OR of its own stays inside.
reference::SqlCondition callers_condition(reference::SelectBrowse& b) {
    // The text must outlive own, which is only a view into it. A condition "A = 1 OR B = 2"
    // becomes "(A = 1 OR B = 2)", "+A = 1" becomes "+ (A = 1)", and blanks alone add no condition.
    // Without the plus sign the tab's test on Activo is gone too, so a caller who wants active
    // types must say so. The rights check is separate and holds in either case.
    const std::string text = reference::FilteredSelectBrowse::of(b).argument(0).text();
    std::string_view own = rt::clip(text);
    if (own.empty()) return {};
    const bool adds = own.front() == '+';
    if (adds) own.remove_prefix(1);
    return {std::string(adds ? "+ " : "") + "(" + std::string(own) + ")", {}};
}

const rt::Lazy<reference::FilteredSelectBrowseDesc> kTypesConFiltro([] {
    reference::FilteredSelectBrowseDesc d{.browse = types_picker("Contratos_Tipos:ElegirConFiltro")};
    d.browse.sql_filter = {reference::SqlFilter::Next, callers_condition};
    return d;
});

// ---- Groups of types, and the sub-groups of one group ----

const rt::Lazy<rt::WindowDecl> kGroupsWindow([] { return pickers::quick_window({
    .label = "CONTRATOS_TIPOS_GRUPOS$ELEGIR",
    .title = "Grupos de Tipos de Contratos",
    .format = "44L(2)|_M~Grupo~C(0)@s10@200L(2)|_M~Descripción~C(0)@s50@56R(2)|_M~Cantidad Max.~C(0)@n-14@",
    .close_text = "&Cancelar",
    .tabs = {
        on("&1) Por Descripción ").entry("CONTG:DESCRIPCION", "@s50"),
        on("&2) (*)").entry("CONTG:DESCRIPCION", "@s50"),
        on("&3) Por Código").entry("CONTG:ID_GRUPO_CONT", "@s10"),
    },
}); });

// The first tab's text ends in a blank here and in kGroupsWindow; keep the two alike.
const rt::Lazy<reference::SelectBrowseDesc> kGroups([] { return reference::SelectBrowseDesc{
    .procedure = "Contratos_Tipos_Grupos:Elegir",
    .window = &kGroupsWindow,
    .table = &CONTRATOS_TIPOS_GRUPOS,
    .uses = {&Contratos, &CONTRATOS_TIPOS_SUBGRUPOS},
    .columns = {"CONTG:ID_GRUPO_CONT", "CONTG:DESCRIPCION", "CONTG:CANTIDAD_MAX"},
    .hot_fields = {"CONTG:ACTIVO"},
    .tabs = {
        tab("&1) Por Descripción ").key(CONTG_PORDESC).incremental_locator("CONTG:DESCRIPCION").filter("(ConTG:Activo = 1)"),
        tab("&2) (*)").key(CONTG_PORDESC).filter_locator("CONTG:DESCRIPCION").contains().filter("(ConTG:Activo = 1)"),
        tab("&3) Por Código").key(CONTG_PORID).entry_locator("CONTG:ID_GRUPO_CONT").filter("(ConTG:Activo = 1)"),
    },
    .close = "?Cancelar",
    .on_new_selection = [](reference::SelectBrowse&) {
        Dbg_Traza("Elijo " + std::string(rt::clip(CONTG.DESCRIPCION.get().text())));
    },
}; });


// The added line shows the description of the group, which kSubGroups gets from its joined table
// and lists among its hot fields.
const rt::Lazy<rt::WindowDecl> kSubGroupsWindow([] { return contracts::with_shown_above(pickers::quick_window({
    .label = "CONT_TIPOS_SUBGRUPOS$ELEGIRFILTRADO",
    .title = "Contratos SubGrupos Elegir",
    .format = "44L(2)|_M~SubGrupo~C(0)@s10@200L(2)|_M~Descripción~C(0)@s50@56R(2)|_M~Cantidad Max.~C(0)@n-14@",
    .close_text = "Cancelar",
    .tabs = {
        on("Por Descripción").entry("CONTSG:DESCRIPCION", "@s50"),
        on("(+)").entry("CONTSG:DESCRIPCION", "@s50"),
        on("Por Código").entry("CONTSG:ID_SUBGRUPO_CONT", "@s10"),
    },
}), "CONTG:DESCRIPCION"); });

// Trailing blanks aside, as the text comparison has them: callers pass the code padded.
constexpr std::string_view kOfTheGroup = "(ConTSG:Id_Grupo_Cont = Loc:Id_Grupo_Con AND ConTSG:Activo = 1)";

// The caller's group code is bound as Loc:Id_Grupo_Con, the name that kOfTheGroup compares with,
// so a change of name has to be made in both. The filter stands on each tab because a tab without
// it would list sub-groups of other groups.
const rt::Lazy<reference::FilteredSelectBrowseDesc> kSubGroups([] { return reference::FilteredSelectBrowseDesc{
    .browse = {
        .procedure = "Cont_Tipos_SubGrupos:ElegirFiltrado",
        .window = &kSubGroupsWindow,
        .table = &CONTRATOS_TIPOS_SUBGRUPOS,
        .joins = {&CONTRATOS_TIPOS_GRUPOS},
        .columns = {"CONTSG:ID_SUBGRUPO_CONT", "CONTSG:DESCRIPCION", "CONTSG:CANTIDAD_MAX"},
        .hot_fields = {"CONTSG:ID_GRUPO_CONT", "CONTSG:ACTIVO", "CONTG:ID_GRUPO_CONT", "CONTG:DESCRIPCION"},
        .tabs = {
            tab("Por Descripción").key(CONTSG_PORDESC).filter_locator("CONTSG:DESCRIPCION").filter(kOfTheGroup),
            tab("(+)").key(CONTSG_PORDESC).filter_locator("CONTSG:DESCRIPCION").contains().filter(kOfTheGroup),
            tab("Por Código").key(CONTSG_PORID).entry_locator("CONTSG:ID_SUBGRUPO_CONT").filter(kOfTheGroup),
        },
        .close = "?Cancelar",
        .remember_tab = true,
    },
    .bound = {{.name = "Loc:Id_Grupo_Con", .width = 10, .argument = 0}},
}; });

}  // namespace

namespace contracts {

// Works on its own copy of the declaration and returns it. Existing controls move down before the
// new one is inserted, or it would move as well: a control at 20 goes to 34 and a height of 200
// becomes 214, while the new line stays at 4 and ends at 14.
rt::WindowDecl with_shown_above(rt::WindowDecl d, std::string_view use) {
    constexpr int kLine = 14;
    for (rt::ControlDecl& c : d.controls) c.y += kLine;
    d.height += kLine;
    d.controls.insert(d.controls.begin(),
                      rt::string_ctl("?" + std::string(use), "").with_use(use).with_picture("@s50").at(4, 4, 200, 10));
    return d;
}

// Reads the type from the CONTIP buffer, so the row in question must be the current one. With type
// 7 listed for users 3 and 5, user 3 passes and user 8 does not; a type listed for nobody is open
// to both. A failed count answers no and sets failed, which is not reset here, so the caller
// starts it at false.
bool type_allowed(std::int32_t user, bool& failed) {
    if (user == datos::kUnrestrictedUser) return true;
    const std::int64_t type = CONTIP.ID_TIPO_CON.get().integer();
    auto count = [&](std::string_view sql, const db::Params& params, long long& n) {
        if (XRESP(sql, params) != 0) {
            failed = true;
            return false;
        }
        // Copied out at once, because the next query puts its own result in the same XR record.
        n = rt::Value(std::string(rt::clip(XR.COL1.get().text()))).integer();
        return true;
    };
    long long listed = 0;
    if (!count("SELECT ISNULL(COUNT(*), 0) FROM CONTRATOS_TIPOS_USERS WHERE ID_TIPO_CON = ?", {type}, listed)) return false;
    // The first count is needed because the second cannot tell a type without a list from one
    // whose list leaves this user out: both would give 0.
    if (listed == 0) return true;
    long long mine = 0;
    if (!count("SELECT ISNULL(COUNT(*), 0) FROM CONTRATOS_TIPOS_USERS WHERE ID_TIPO_CON = ? AND Id_Usuario = ?",
               {type, std::int64_t{user}}, mine))
        return false;
    return mine != 0;
}

}  // namespace contracts

void Unidades_Tiempo_Elegir() { reference::run_select_browse(kUnits); }
// Run with its own class, not through run_select_browse, because the rights callbacks need the
// TypeRights part.
void Contratos_Tipos_Elegir() { core::run_window_procedure<ContractTypes>(*kTypes); }
void Contratos_Tipos_ElegirConFiltro(std::string_view condition) {
    // The condition is copied into the argument list, where callers_condition finds it at index 0.
    core::run_window_procedure<FilteredContractTypes>(*kTypesConFiltro, std::vector<rt::Value>{rt::Value(std::string(condition))});
}
void Contratos_Tipos_Grupos_Elegir() { reference::run_select_browse(kGroups); }

void Cont_Tipos_SubGrupos_ElegirFiltrado(std::string_view group) {
    // The group code becomes argument 0, the one that kSubGroups binds for its filter.
    reference::run_filtered_select_browse(kSubGroups, {rt::Value(std::string(group))});
}
