/*
 * Builds and runs the pickers of payment conditions: a single choice on the table or its alias, a
 * multi-select in two forms, and a choice among the items of the highlighted condition. Window
 * declarations come first, then the descriptions that tie each window to a table, its columns and
 * its tabs, and last the functions that run them. The pickers share the table's global buffer,
 * through which the chosen row is handed back; in the items' picker that buffer also carries the
 * key on which the second list is ranged.
 */
#include "vouchers/pickers/payment_conditions.h"

#include "core/frame/frame.h"
#include "outside/classlib/browse.h"
#include "outside/classlib/locators.h"
#include "outside/datos/globals.h"
#include "outside/datos/tables/clients.h"
#include "outside/datos/tables/vouchers.h"
#include "outside/datos/view_manager.h"
#include "outside/runtime/keys.h"
#include "reference/families/select_browse.h"
#include "reference/families/tag_browse.h"
#include "reference/families/tag_file_browse.h"
#include "reference/pickers/quick_window.h"
#include "vouchers/pickers/items_list.h"

namespace resources {

namespace {

using pickers::on;
using pickers::tag_button;

constexpr char kColumns[] = "20R(2)|_M~Cod.~C(0)@n_5@150L(2)|_M~Descripción~C(0)@s50@44R(2)|_M~Plazo Venc. (Dias)~C(0)@n7@";

// The prefix turns one declaration into the window of the table or of its alias: with "CBTCP2" the
// entries are bound to the alias's own buffer, so typing there leaves the table's fields alone.
rt::WindowDecl elegir(std::string_view label, std::string_view prefix) {
    return pickers::quick_window({
        .label = std::string(label),
        .title = "Elegir una Condicion de Pago",
        .format = kColumns,
        .select_icon = "Elegir.ico",
        .close_icon = "Cancelar.ico",
        .tabs = {
            on("Por Descripción").entry(pickers::field(prefix, "DESCRIPCION"), "@s50"),
            on("(+)").entry(pickers::field(prefix, "DESCRIPCION"), "@s50"),
            on("Por Código").entry(pickers::field(prefix, "ID_COND_PAGO"), "@n_5"),
        },
    });
}

// Used for both the window's width and the place of "Continuar", which so keeps its distance from
// the right edge: x is 330 - 104 = 226, and a width of 48 ends it at 274.
constexpr int kTagWidth = 330;

}  // namespace

const rt::Lazy<rt::WindowDecl> CBTCP_QUICKWINDOW([] { return elegir("CBTCP$QUICKWINDOW", "CBTCP"); });
const rt::Lazy<rt::WindowDecl> CBTCP2_QUICKWINDOW([] { return elegir("CBTCP2$QUICKWINDOW", "CBTCP2"); });

// The mark's column comes first and is followed by the same three columns as the single pickers,
// so a change to kColumns reaches this list as well. The select button's text is left empty, and
// "?Cont" takes the place of choosing a row.
const rt::Lazy<rt::WindowDecl> CBTCP_TAGWINDOW([] { return pickers::quick_window({
    .label = "CBTCP$TAGWINDOW",
    .title = "Marcar las Condiciones de Pago",
    .format = std::string("17C|_MI@s10@") + kColumns,
    .select_text = {},
    .close_icon = "Cancelar.ico",
    .tabs = {
        on("Por Descripción").entry("CBTCP:DESCRIPCION", "@s50"),
        on("(+)").entry("CBTCP:DESCRIPCION", "@s50"),
        on("Por Código").entry("CBTCP:ID_COND_PAGO", "@n_5"),
    },
    .side = {
        tag_button("?TagOne", "&Marcar", "Tag this item"),
        tag_button("?UntagOne", "&Desmarcar", "Untag this item"),
        tag_button("?FlipOne", "&Invertir", "Flip the tag on this item"),
        tag_button("?TagAll", "Marcar &Todos", "Tag all items"),
        tag_button("?UntagAll", "Desmarcar T&odos", "Untag all items"),
        tag_button("?FlipAll", "In&vertir Todos", "Flip the tags on all items"),
    },
    .before_select = {rt::button("?Cont", "Continuar").with_icon("aceptar.ico").at(kTagWidth - 104, 186, 48, 14)},
    .width = kTagWidth,
}); });

// The picker's window with the items' list between the conditions' list and the sheet.
const rt::Lazy<rt::WindowDecl> CBTCPI_QUICKWINDOW([] {
    // With 80 the window is asked for 84 units of room: a gap of 4 under the conditions' list and
    // 80 for the items' list.
    constexpr int kItemsHeight = 80;
    rt::WindowDecl d = pickers::quick_window({
        .label = "CBTCPI$QUICKWINDOW",
        .title = "Elegir una Condicion de Pago",
        .format = "29R(2)|_M~Cod.~C(0)@n_5@165L(2)|_M~Descripción~C(0)@s50@44C|_M~Plazo Venc. (Dias)~C(0)@n7@",
        .select_icon = "Elegir.ico",
        .close_icon = "Cancelar.ico",
        .tabs = {
            on("Por Descripción").entry("CBTCP:DESCRIPCION", "@s50"),
            on("(+)").entry("CBTCP:DESCRIPCION", "@s50"),
            on("Por Código").entry("CBTCP:ID_COND_PAGO", "@n_5"),
        },
    });
    // Index 0 must be the conditions' list, since the new list takes its x, width and lower edge
    // from the control at that index and is inserted right after it.
    vouchers::add_items_list(d, 0,
                             "23R(2)|_M~Item~C(0)@n3@116L(2)|_M~Descripción~C(0)@s50@67R(2)|_M~Plazo Bonif. "
                             "(Dias)~C(0)@n7@28D(12)|_M~% Bonif.~C(0)@n-7.2@",
                             kItemsHeight);
    return d;
});

}  // namespace resources

namespace {

using reference::tab;

// Only the two description tabs carry the `active` filter; the code tab sets none and so does not
// hold back inactive conditions. ACTIVO is named among the hot fields because that filter tests it
// while no column shows it.
reference::SelectBrowseDesc elegir(std::string_view procedure, rt::LazyPtr<rt::WindowDecl> window,
                                   const datos::TableDef& table, std::string_view prefix, const datos::Key& by_description,
                                   const datos::Key& by_id, std::string_view active) {
    const std::string_view description = pickers::field(prefix, "DESCRIPCION");
    const std::string_view id = pickers::field(prefix, "ID_COND_PAGO");
    return {
        .procedure = procedure,
        .window = window,
        .table = &table,
        .columns = {id, description, pickers::field(prefix, "PLAZO_VENC")},
        .hot_fields = {pickers::field(prefix, "ACTIVO")},
        .tabs = {
            tab("Por Descripción").key(by_description).filter_locator(description).ignore_case().filter(active),
            tab("(+)").key(by_description).filter_locator(description).ignore_case().contains().filter(active),
            tab("Por Código").key(by_id).entry_locator(id),
        },
    };
}

const rt::Lazy<reference::SelectBrowseDesc> kCondPago([] {
    return elegir("Cbtes_Cond_Pago:Elegir", &resources::CBTCP_QUICKWINDOW, CBTES_COND_PAGO, "CBTCP",
                  CBTCP_PORDESCRIPCION_ID, CBTCP_PORID, "(CBTCP:Activo = 1)");
});

// The alias's first tab sorts by description, as the window's entry on that tab says.
const rt::Lazy<reference::SelectBrowseDesc> kCondPago2([] {
    return elegir("Cbtes_Cond_Pago2:Elegir", &resources::CBTCP2_QUICKWINDOW, CBTES_COND_PAGO2, "CBTCP2",
                  CBTCP2_PORDESCRIPCION_ID, CBTCP2_PORID, "(CBTCP2:Activo = 1)");
});

const rt::Lazy<reference::TagBrowseDesc> kCondPagoTag([] {
    // Starts from the single picker's description, so the columns, tabs and filter stay the same
    // in both.
    reference::SelectBrowseDesc browse = elegir("Cbtes_Cond_Pago:ElegirConTag", &resources::CBTCP_TAGWINDOW,
                                                CBTES_COND_PAGO, "CBTCP", CBTCP_PORDESCRIPCION_ID, CBTCP_PORID,
                                                "(CBTCP:Activo = 1)");
    // No button chooses a single row here; the window is finished through "?Cont", named as `done`
    // below. The previous and next tag buttons are blanked because the window declares none.
    browse.select = {};
    return reference::TagBrowseDesc{
        .browse = std::move(browse),
        .store = datos::TagStore::Ptrm,
        .set = 150,
        .key = "CBTCP:ID_COND_PAGO",
        .buttons = {.prev_tag = {}, .next_tag = {}, .done = "?Cont"},
        .clear_question = "¿Desea limpiar la selección anterior?",
        .needs_mark = "Debe marcar por lo menos una condición de pago !",
        .hand_back = reference::TagHandBack::InListFiltro2,
    };
});

// Derived from kCondPagoTag rather than written out again, so the two multi-selects are kept in
// step by editing that one.
const rt::Lazy<reference::TagBrowseDesc> kCondPagoTagFile(
    [] { return reference::table_twin(kCondPagoTag, "Cbtes_Cond_Pago:ElegirConTagFile"); });

// Both twins start without a voucher-type list left by another multi-select.
template <class Family>
class CondPagoTags : public Family {
public:
    using Family::Family;
    // The family's own alerts are set first. The list is emptied each time this step runs, whether
    // or not the user goes on to confirm, while the marked ids go back through the other global,
    // FILTRO2.
    void SetAlerts() override {
        Family::SetAlerts();
        GLO.FILTRO = "";
    }
};

// Every condition on every tab; the choice is made on the items' list alone.
const rt::Lazy<reference::SelectBrowseDesc> kCondPagoItems([] {
    return reference::SelectBrowseDesc{
        .procedure = "Cbtes_Cond_Pago_Items:Elegir",
        .window = &resources::CBTCPI_QUICKWINDOW,
        .table = &CBTES_COND_PAGO,
        .columns = {"CBTCP:ID_COND_PAGO", "CBTCP:DESCRIPCION", "CBTCP:PLAZO_VENC"},
        .tabs = {
            tab("Por Descripción").key(CBTCP_PORDESCRIPCION_ID).filter_locator("CBTCP:DESCRIPCION").ignore_case(),
            tab("(+)").key(CBTCP_PORDESCRIPCION_ID).filter_locator("CBTCP:DESCRIPCION").ignore_case().contains(),
            tab("Por Código").key(CBTCP_PORID).entry_locator("CBTCP:ID_COND_PAGO"),
        },
        .select = {},
    };
});

// ItemsList keeps a reference to this description, so it has to outlive the window; as a static it
// does. ID_COND_PAGO is both the range field and the last field added to the queue, though the
// list's format has columns for only the first four.
const rt::Lazy<vouchers::ItemsListDesc> kItems([] { return vouchers::ItemsListDesc{
    .table = &CBTES_COND_PAGO_ITEMS,
    .parent = &CBTES_COND_PAGO,
    .list = "?List:2",
    .order = &CBTCPI_PORID,
    .range = &CBTCPI.ID_COND_PAGO,
    .locator = &CBTCPI.ID_COND_PAGO_ITEM,
    .fields = {&CBTCPI.ID_COND_PAGO_ITEM, &CBTCPI.DESCRIPCION, &CBTCPI.PLAZO_BONIF, &CBTCPI.PORC_BONIF, &CBTCPI.ID_COND_PAGO},
}; });

// The conditions' list is the family's; the choice is made on the items of the highlighted one.
class CondPagoItems : public reference::SelectBrowse {
public:
    CondPagoItems() : SelectBrowse(*kCondPagoItems) {}

    int TakeEvent() override {
        // A double-click or Enter on a condition chooses nothing.
        const rt::Event& e = event();
        // Answered before the family sees the event, because its handling of the list would
        // otherwise apply to a condition. The keycode is tested too, so an Accepted event from a
        // plain click on the list still goes on to the family.
        if (e.event == rt::event::Accepted && e.control == list_control() &&
            (e.keycode == rt::EnterKey || e.keycode == rt::MouseLeft2))
            return classlib::kLevelBenign;
        return SelectBrowse::TakeEvent();
    }

protected:
    void InitBrowse() override {
        SelectBrowse::InitBrowse();
        // The description's `select` is empty, so the family does not own "?Elegir"; it is looked
        // up here and given to the items' browse as its select control. Should the label be
        // absent, 0 leaves that browse without one.
        const rt::Control* choose = procedure_window().find("?Elegir");
        items_.Init(*this, choose ? choose->number : 0);
    }
    void BeforeRegistration() override {
        SelectBrowse::BeforeRegistration();
        items_.TakeRowHeight(*this);
    }
    void AfterListShown() override {
        // The key is widened from 16 bits, and a negative one counts as no row. Moving from
        // condition 7 to 9 finds 9 different from 7 and rereads the items; a redraw on 9 does
        // nothing. When a search leaves no conditions, -1 goes into the buffer, so the range finds
        // no items instead of keeping those of 9.
        items_.Follow(
            *this, [] { return std::int64_t{static_cast<std::int16_t>(CBTCP.ID_COND_PAGO)}; },
            [] { CBTCP.ID_COND_PAGO = std::int16_t{-1}; });
    }
    void BeforeKill() override {
        SelectBrowse::BeforeKill();
        // Comes after the family's own closing step, and closes the items' table only if this
        // window opened it.
        items_.Close();
    }

private:
    vouchers::ItemsList items_{*kItems};
};

}  // namespace

void Cbtes_Cond_Pago_Items_Elegir() { core::run_window_procedure<CondPagoItems>(); }
void Cbtes_Cond_Pago_Elegir() { reference::run_select_browse(kCondPago); }
void Cbtes_Cond_Pago2_Elegir() { reference::run_select_browse(kCondPago2); }
void Cbtes_Cond_Pago_ElegirConTag() { core::run_window_procedure<CondPagoTags<reference::TagBrowse>>(*kCondPagoTag); }
void Cbtes_Cond_Pago_ElegirConTagFile() {
    core::run_window_procedure<CondPagoTags<reference::TagFileBrowse>>(*kCondPagoTagFile);
}
