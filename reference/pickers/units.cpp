/*
 * Builds the business-unit pickers: a single choice in three variants, and a window that marks
 * several units and answers them as an SQL list. The single pickers share one description builder
 * and differ in their window and in whether the choice is copied from the UN record into the GLO
 * working-unit fields. The marking picker keeps its marks in memory set 290; when its window
 * closes, the marks are checked against the units table and the list is written into a string
 * owned by the calling function.
 */
#include "reference/pickers/units.h"

#include <string>

#include "outside/datos/globals.h"
#include "outside/datos/tables/company.h"
#include "outside/datos/tables/services.h"
#include "outside/runtime/text.h"
#include "core/services/zorvo_file.h"
#include "reference/families/select_browse.h"
#include "reference/families/tag_browse.h"
#include "reference/pickers/quick_window.h"

namespace {

using pickers::on;
using reference::tab;

// Only the label and the MDI flag depend on the argument. The three tabs have the same titles and
// order as those in units(), so a change to one list needs the same change in the other.
rt::WindowDecl units_window(bool mdi) {
    return pickers::quick_window({
        .label = mdi ? "EMP_UNID_NEGOCIOS$ELEGIR" : "EMP_UNID_NEGOCIOS$ELEGIR_NOMDI",
        .title = "Elegir una Unidad de Negocio",
        .mdi = mdi,
        .format = "40L(2)|_M~Cod.~C(0)@s10@260L(2)|_M~Descripción~C(0)@s65@",
        .select_icon = "elegir.ico",
        .tabs = {
            on("Por Descripción").entry("UN:DESCRIPCION", "@s65"),
            on("(+)").entry("UN:DESCRIPCION", "@s65"),
            on("Por Código").entry("UN:ID_UNID_NEGOCIO", "@s10"),
        },
    });
}

// The chosen unit is the working unit, with its included units and a new cash period, even when
// it was the working one already.
void take_working_unit(reference::SelectBrowse&) {
    // The values come from the UN record, without trailing blanks. The included units have no
    // column in the list, which is why units() names that field among its hot fields.
    GLO.ID_UNID_NEGOCIO = std::string(rt::clip(UN.ID_UNID_NEGOCIO));
    GLO.ID_UNID_NEGOCIO_INC = std::string(rt::clip(UN.ID_UNID_NEGOCIO_INC));
    GLO.ID_PERIODO_CAJA = 0;
}

// The description keeps the address of the window, so the window must live as long as the
// description does. Without working_unit the choice handler is an empty std::function, written out
// in full so that both arms of the conditional have a common type.
reference::SelectBrowseDesc units(const char* procedure, const rt::WindowDecl& window, bool working_unit) {
    return {
        .procedure = procedure,
        .window = &window,
        .table = &EMPRESAS_UNID_NEGOCIOS,
        .uses = {&XRESPUESTA},
        .columns = {"UN:ID_UNID_NEGOCIO", "UN:DESCRIPCION"},
        .hot_fields = {"UN:ID_UNID_NEGOCIO_INC"},
        .tabs = {
            tab("Por Descripción").key(UN_PORDESCRIP).filter_locator("UN:DESCRIPCION"),
            tab("(+)").key(UN_PORDESCRIP).filter_locator("UN:DESCRIPCION").contains(),
            tab("Por Código").key(UN_PORID).entry_locator("UN:ID_UNID_NEGOCIO"),
        },
        .remember_tab = true,
        .row_check = reference::user_unit_rights("UN:ID_UNID_NEGOCIO"),
        .on_choice = working_unit ? take_working_unit : std::function<void(reference::SelectBrowse&)>{},
    };
}

const rt::Lazy<rt::WindowDecl> kUnitsWindow([] { return units_window(true); });
const rt::Lazy<rt::WindowDecl> kUnitsNoMdiWindow([] { return units_window(false); });
const rt::Lazy<reference::SelectBrowseDesc> kUnits([] { return units("Emp_Unid_Negocios:Elegir", kUnitsWindow, true); });
// Same procedure name and window as kUnits; only the handler that changes the working unit is left
// out.
const rt::Lazy<reference::SelectBrowseDesc> kUnitsForRecord([] { return units("Emp_Unid_Negocios:Elegir", kUnitsWindow, false); });
const rt::Lazy<reference::SelectBrowseDesc> kUnitsNoMdi([] { return units("Emp_Unid_Negocios:Elegir:NoMdi", kUnitsNoMdiWindow, true); });

// ---- Units marked in tag set 290 ----

const rt::Lazy<rt::WindowDecl> kUnitTagsWindow([] { return pickers::quick_window({
    .label = "EMP_UNID_NEGOCIOS$ELEGIRCONTAG",
    .title = "Elegir Unidades de Negocio",
    .format = "11R(3)|_MI@s1@40C(2)|_M~Cód.~C(0)@s10@260L(2)|_M~Descripción~C(0)@s65@",
    .select_icon = "elegir.ico",
    .close_text = "&Cancelar",
    .close_icon = "Cancelar.ico",
    .tabs = {
        on("Por Descripción").entry("UN:DESCRIPCION", "@s65"),
        on("(*)").entry("UN:DESCRIPCION", "@s65"),
        on("Por Código").entry("UN:ID_UNID_NEGOCIO", "@s10"),
    },
    .side = {
        pickers::tag_button("?TagOne", "&Marcar", "Tag this item"),
        pickers::tag_button("?UntagOne", "&Desmarcar", "Untag this item"),
        pickers::tag_button("?FlipOne", "&Invertir", "Flip the tag on this item"),
        pickers::tag_button("?TagAll", "Marcar  &Todos", "Tag all items"),
        pickers::tag_button("?UntagAll", "D&esmarcar Todos", "Untag all items"),
        pickers::tag_button("?FlipAll", "I&nvertir Todos", "Flip the tags on all items"),
    },
}); });

// The previous, next and done buttons are given empty names because this window has only the six
// marking buttons. The list format starts with a one-character mark column that is not among
// .columns, which name just the code and the description.
const rt::Lazy<reference::TagBrowseDesc> kUnitTags([] { return reference::TagBrowseDesc{
    .browse = {
        .procedure = "Emp_Unid_Negocios:ElegirConTag",
        .window = &kUnitTagsWindow,
        .table = &EMPRESAS_UNID_NEGOCIOS,
        .uses = {&XRESPUESTA},
        .columns = {"UN:ID_UNID_NEGOCIO", "UN:DESCRIPCION"},
        .tabs = {
            tab("Por Descripción").key(UN_PORDESCRIP).incremental_locator("UN:DESCRIPCION"),
            tab("(*)").key(UN_PORDESCRIP).filter_locator("UN:DESCRIPCION").contains(),
            tab("Por Código").key(UN_PORID).incremental_locator("UN:ID_UNID_NEGOCIO"),
        },
        .resize_strategy = classlib::kResizeResize,
        .resize_min = false,
        .resize_max = false,
        .remember_tab = true,
        .row_check = reference::user_unit_rights("UN:ID_UNID_NEGOCIO"),
    },
    .store = datos::TagStore::Posm,
    .set = 290,
    .key = "UN:ID_UNID_NEGOCIO",
    .buttons = {.prev_tag = {}, .next_tag = {}, .done = {}},
    .clear_question = "Desea borrar las marcas existentes?",
    .untag_all_walks_list = true,
}; });

// The marked units as an IN list, each quote of a code doubled so that the list stays the
// literal it reads as. Marks of codes no longer in the table give "('')", which matches nothing.
std::string marked_units(const reference::TagSet& tags) {
    // Two results must be kept apart: an empty string means that nothing is marked, while "('')"
    // means that there are marks but no listed row carries one, or that the query did not succeed.
    if (tags.count() == 0) return {};
    core::ZorvoFile reader;
    reader.FileMgr = &Access_EMPRESAS_UNID_NEGOCIOS;
    reader.Open();
    std::string list;
    if (reader.Query("1=1") == 0) {
        // Walks the table and asks the set about each row, not the reverse. That gives the
        // server's order and drops marks whose unit is gone.
        while (reader.Next() == 0) {
            const std::string code(rt::clip(UN.ID_UNID_NEGOCIO));
            if (!tags.marked(rt::Value(code))) continue;
            // The first code opens with a quote, later ones with a comma and a quote: U1 and O'B
            // become 'U1','O''B', and the brackets are added at the end.
            list += (list.empty() ? "'" : ",'");
            for (char c : code) list += c == '\'' ? std::string("''") : std::string(1, c);
            list += "'";
        }
    }
    reader.Close();
    return "(" + (list.empty() ? std::string("''") : list) + ")";
}

// Carries the marked list out of the window. The result is a reference to the caller's string,
// which must outlive this object.
class UnitTags final : public reference::TagBrowse {
public:
    UnitTags(const reference::TagBrowseDesc& desc, std::string& result) : TagBrowse(desc), result_(result) {}

    // The base class closes first and its return code is passed on unchanged. The list is built
    // only for a completed window; any other response blanks the result, even if units are still
    // marked in the set.
    int Kill() override {
        const int rc = TagBrowse::Kill();
        result_ = Response == RequestCompleted ? marked_units(tags()) : std::string();
        return rc;
    }

private:
    std::string& result_;
};

}  // namespace

std::string Emp_Unid_Negocios_ElegirConTag() {
    std::string result;
    // The description and the string are the two constructor arguments of UnitTags; Kill has
    // filled the string by the time it is returned.
    core::run_window_procedure<UnitTags>(kUnitTags, result);
    return result;
}

void Emp_Unid_Negocios_Elegir() { reference::run_select_browse(kUnits); }
void Emp_Unid_Negocios_Elegir_NoMdi() { reference::run_select_browse(kUnitsNoMdi); }

namespace pickers {
void pick_unit_for_record() { reference::run_select_browse(kUnitsForRecord); }
}  // namespace pickers
