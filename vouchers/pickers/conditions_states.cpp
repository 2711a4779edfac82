/*
 * Offers pickers for sale conditions, voucher states and state reasons. Most share one shape, two
 * tabs by description and one by code, built by three_tabs for the window and by
 * by_description_and_code for the list. The two builders use the same captions in the same order
 * and must be changed together. Estados_Motivos_Elegir differs: its window has two tabs without
 * entries, and it runs through ClosesCancelled, which handles the cancel button itself. The
 * functions at the end start the lists.
 */
#include "vouchers/pickers/conditions_states.h"

#include <string>

#include "core/frame/frame.h"
#include "outside/datos/globals.h"
#include "outside/datos/tables/commercial.h"
#include "outside/datos/tables/vouchers.h"
#include "reference/families/select_browse.h"
#include "reference/pickers/quick_window.h"

namespace resources {

namespace {

using pickers::on;

constexpr char kQuickSearch[] = "Búsqueda Rápida :";

// The three tabs of a picker by description and by code; `prompts` puts the quick-search prompt
// before the description entries.
std::vector<pickers::Tab> three_tabs(std::string_view description, std::string_view picture, std::string_view id,
                                     std::string_view id_picture, bool prompts) {
    // Both description tabs enter the same field. The difference between them, begins with or
    // contains, lies in the list description and not in the window.
    pickers::Tab first = on("Por Descripción"), second = on("(+)");
    // The prompt has to be added before the entry for it to come first on the tab, so this block
    // stays above the entry calls.
    if (prompts) {
        first.prompt(kQuickSearch);
        second.prompt(kQuickSearch);
    }
    first.entry(description, picture);
    second.entry(description, picture);
    // The code tab gets no quick-search prompt, whatever the flag says.
    return {first, second, on("Por Código").entry(id, id_picture)};
}

// The window of the two voucher state pickers. The prefix chooses the alias: "CBTEST2" makes the
// entries name the description and code fields of CBTEST2. The entry pictures, @s35 and @n_5, are
// the same as those in both callers' column formats.
rt::WindowDecl estados(std::string_view label, std::string_view prefix, std::string_view format, bool prompts) {
    return pickers::quick_window({
        .label = std::string(label),
        .title = "Estados de Comprobantes",
        .format = std::string(format),
        .close_text = "Salir",
        .close_icon = "salir.ico",
        .tabs = three_tabs(pickers::field(prefix, "DESCRIPCION"), "@s35", pickers::field(prefix, "ID_ESTADO_CBTE"),
                           "@n_5", prompts),
    });
}

}  // namespace

// The format puts the code before the description, the order in which by_description_and_code
// lists its columns; turning one round means turning the other.
const rt::Lazy<rt::WindowDecl> CBTCV_QUICKWINDOW([] { return pickers::quick_window({
    .label = "CBTCV$QUICKWINDOW",
    .title = "Elegir una Condición de Venta",
    .format = "43L(2)|_M~Cód.~C(0)@s10@200L(2)|_M~Descripción~C(0)@s50@",
    .select_icon = "Elegir.ico",
    .close_text = "&Cancelar",
    .close_icon = "Cancelar.ico",
    // The code entry takes three characters, as it always has, though codes hold ten.
    .tabs = three_tabs("CBTCV:DESCRIPCION", "@s50", "CBTCV:ID_COND_VTA", "@s3", true),
}); });

const rt::Lazy<rt::WindowDecl> CBTEST_QUICKWINDOW([] {
    return estados("CBTEST$QUICKWINDOW", "CBTEST", "29R(2)|_M~Código~C(0)@n_5@80L(2)|_M~Descripcion~C(0)@s35@", false);
});
// Differs from the first state window in its alias, its prompts and a description column of 140 in
// place of 80.
const rt::Lazy<rt::WindowDecl> CBTEST2_QUICKWINDOW([] {
    return estados("CBTEST2$QUICKWINDOW", "CBTEST2", "25R(2)|_M~Código~C(0)@n_5@140L(2)|_M~Descripción~C(0)@s35@", true);
});

const rt::Lazy<rt::WindowDecl> EMOT_QUICKWINDOW([] { return pickers::quick_window({
    .label = "EMOT$QUICKWINDOW",
    .title = "Tabla de Estados_Motivos",
    .format = "39C(2)|_M~Cód.~C(0)@n_5@80L(2)|_M~Descripción~C(0)@s80@",
    .close_icon = "cancel.ico",
    .tabs = three_tabs("EMOT:DESCRIPCION", "@s80", "EMOT:ID_MOTIVO_ESTADO", "@n_5", true),
}); });

// The tabs hold captions alone, in agreement with without_entry on both tabs of kEstadosMotivos.
const rt::Lazy<rt::WindowDecl> EMOT_BROWSEWINDOW([] { return pickers::quick_window({
    .label = "EMOT$BROWSEWINDOW",
    .title = "Seleccionar un Estados_Motivos",
    .format = "80R(2)|_M~Id Motivo Estado~C(0)@n_5@80L(2)|_M~Descripcion~C(0)@s80@",
    .close_text = "&Cancelar",
    .close_icon = "Cancelar.ico",
    .tabs = {on("Por Nro Motivo Estado"), on("Por Descripcion Motivo Est")},
}); });

}  // namespace resources

namespace {

using reference::tab;

// A picker by description (begins with, contains) and by code, every row on every tab.
reference::SelectBrowseDesc by_description_and_code(std::string_view procedure, rt::LazyPtr<rt::WindowDecl> window,
                                                    const datos::TableDef& table, std::string_view id,
                                                    std::string_view description, const datos::Key& by_description,
                                                    const datos::Key& by_id) {
    // Upper and lower case count as the same on the two description tabs, while the code tab goes
    // by its own key and entry. Settings left out here, such as remember_tab or the close button,
    // are added by the callers that want them.
    return {
        .procedure = procedure,
        .window = window,
        .table = &table,
        .columns = {id, description},
        .tabs = {
            tab("Por Descripción").key(by_description).filter_locator(description).ignore_case(),
            tab("(+)").key(by_description).filter_locator(description).ignore_case().contains(),
            tab("Por Código").key(by_id).entry_locator(id),
        },
    };
}

const rt::Lazy<reference::SelectBrowseDesc> kCondVtas([] {
    // The description and code keys have the same C++ type, so their order in this call matters:
    // description first, then code.
    reference::SelectBrowseDesc d = by_description_and_code("Cbtes_Cond_Vtas:Elegir", &resources::CBTCV_QUICKWINDOW,
                                                            CBTES_COND_VTAS, "CBTCV:ID_COND_VTA", "CBTCV:DESCRIPCION",
                                                            CBTCV_PORDESCRIP, CBTCV_PORID);
    d.remember_tab = true;
    return d;
});

// Starts from the common three-tab list and adds what the two state pickers share. Field names are
// made from the prefix, which must belong to the table and to the window passed with it.
reference::SelectBrowseDesc estados(std::string_view procedure, rt::LazyPtr<rt::WindowDecl> window,
                                    const datos::TableDef& table, std::string_view prefix,
                                    const datos::Key& by_description, const datos::Key& by_id) {
    reference::SelectBrowseDesc d =
        by_description_and_code(procedure, window, table, pickers::field(prefix, "ID_ESTADO_CBTE"),
                                pickers::field(prefix, "DESCRIPCION"), by_description, by_id);
    // These lists can also be opened without a pick being asked for, and the select button is then
    // hidden.
    d.hide_select_when_not_picking = true;
    // Names the button that closes the window, as the batch pickers do with their own "?Salir".
    d.close = "?Salir";
    d.remember_tab = true;
    return d;
}

const rt::Lazy<reference::SelectBrowseDesc> kEstados([] {
    return estados("Cbtes_Estados:Elegir", &resources::CBTEST_QUICKWINDOW, Cbtes_Estados, "CBTEST",
                   CBTEST_PORDESCRIPCION_ID, CBTEST_PORID);
});
const rt::Lazy<reference::SelectBrowseDesc> kEstados2([] {
    return estados("Cbtes_Estados2:Elegir", &resources::CBTEST2_QUICKWINDOW, CBTES_ESTADOS2, "CBTEST2",
                   CBTEST2_PORDESCRIPCION_ID, CBTEST2_PORID);
});

// Uses the common list as it comes, so the last tab is not asked to be remembered as it is for
// sale conditions and states.
const rt::Lazy<reference::SelectBrowseDesc> kEstadosMot([] {
    return by_description_and_code("Estados_Mot:Elegir", &resources::EMOT_QUICKWINDOW, ESTADOS_MOTIVOS,
                                   "EMOT:ID_MOTIVO_ESTADO", "EMOT:DESCRIPCION", EMOT_PORDESCRIP, EMOT_PORID);
});

// Reads the same table and EMOT alias as kEstadosMot, so both pickers work on one record buffer.
// The code tab comes first here, and case is ignored just on the description tab, since the other
// steps through a number.
const rt::Lazy<reference::SelectBrowseDesc> kEstadosMotivos([] { return reference::SelectBrowseDesc{
    .procedure = "Estados_Motivos:Elegir",
    .window = &resources::EMOT_BROWSEWINDOW,
    .table = &ESTADOS_MOTIVOS,
    .columns = {"EMOT:ID_MOTIVO_ESTADO", "EMOT:DESCRIPCION"},
    .tabs = {
        tab("Por Nro Motivo Estado").key(EMOT_PORID).step_locator("EMOT:ID_MOTIVO_ESTADO").without_entry(),
        tab("Por Descripcion Motivo Est").key(EMOT_PORDESCRIP).step_locator("EMOT:DESCRIPCION").ignore_case().without_entry(),
    },
}; });

// Closing answers "cancelled" even when the window was not opened to pick.
class ClosesCancelled : public reference::SelectBrowse {
public:
    using SelectBrowse::SelectBrowse;
    int TakeAccepted() override {
        // The test for 0 matters when no control is current: field() would then equal a
        // CancelControl that is itself 0, and the event would be taken for a cancel.
        if (field() != 0 && field() == CancelControl) {
            // Sets the answer and returns without calling the base class, so the base handling of
            // this button does not run. Other controls go on to SelectBrowse::TakeAccepted below.
            SetResponse(RequestCancelled);
            return classlib::kLevelBenign;
        }
        return SelectBrowse::TakeAccepted();
    }
};

}  // namespace

void Cbtes_Cond_Vtas_Elegir() { reference::run_select_browse(kCondVtas); }
void Cbtes_Estados_Elegir() { reference::run_select_browse(kEstados); }
void Cbtes_Estados2_Elegir() { reference::run_select_browse(kEstados2); }
void Estados_Mot_Elegir() { reference::run_select_browse(kEstadosMot); }
// Started directly with its own class, because run_select_browse takes just a description and
// could not be told to use ClosesCancelled.
void Estados_Motivos_Elegir() { core::run_window_procedure<ClosesCancelled>(*kEstadosMotivos); }
