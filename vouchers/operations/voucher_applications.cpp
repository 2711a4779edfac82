// Cbtes_Aplica: two vouchers side by side, an origin and a destination, each loaded by its
// transaction id and saved with its function key, over three lists edited in place: the
// applications of one of them and the client and supplier current-account rows of its transaction.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/frame/frame.h"
#include "outside/classlib/browse.h"
#include "outside/classlib/edit_in_place.h"
#include "outside/classlib/locators.h"
#include "core/startup/startup.h"
#include "outside/classlib/window_resize.h"
#include "outside/datos/globals.h"
#include "outside/datos/tables/catalogue.h"
#include "outside/datos/tables/current_accounts.h"
#include "outside/datos/tables/vouchers.h"
#include "outside/datos/view_manager.h"
#include "outside/runtime/keys.h"
#include "outside/runtime/message.h"
#include "vouchers/operations/engine.h"
#include "vouchers/operations/family.h"
#include "vouchers/operations/operations.h"

namespace resources {

using namespace rt;

namespace {

// Both id entries declare this drop id, so a drag from elsewhere has to carry it to be accepted.
constexpr const char* kDragTrans = "Drag_Trans";

// The columns carry no field numbers, so they match by position the fields InitBrowse() passes. A
// column added or moved here needs the same change there; Id Trans D, for example, is third in
// both.
constexpr const char* kApplicationsFormat =
    "64R(2)|M~Id Trans~C(0)@n_14@30R(2)|M~Item~C(0)@n_5@64R(2)|M~Id Trans D~C(0)@n_14@30R(2)|M~Item D~C(0)@n_5@"
    "56R(2)|M~Cantidad~C(0)@n-13.2@56R(2)|M~Importe~C(0)@n-13.2@";
// Thirteen columns for the thirteen CLICTA fields in InitBrowse(). Saldo is the eighth, which also
// makes it the eighth edit, ?EIP:8.
constexpr const char* kClientsFormat =
    "56R(2)|M~Transacción~C(0)@n14@32R(2)|M~Cuota~C(0)@n_6@40R(2)|M~Cliente~C(0)@n_8@40R(2)|M~Fecha~C(0)@d5@"
    "40R(2)|M~Vence~C(0)@d5@120L(2)|M~Descripción~@s100@60R(2)|M~Importe~C(0)@n-17.2@60R(2)|M~Saldo~C(0)@n-17.2@"
    "28R(2)|M~Estado Cbte~C(0)@n_5@56R(2)|M~Id Trans Origen~C(0)@n-14@28R(2)|M~Nro Cuota Origen~C(0)@n_5@"
    "24L(2)|M~Id Moneda~@s3@56R(2)|M~Fac. Crédito Nro~C(0)@n14@";
// Also thirteen columns, but the tenth is Observación, so from there on the positions differ from
// the client list's.
constexpr const char* kSuppliersFormat =
    "56R(2)|M~Transacción~C(0)@n14@32R(2)|M~Cuota~C(0)@n_6@32R(2)|M~Proveedor~C(0)@n_5@40R(2)|M~Fecha~C(0)@d5@"
    "40R(2)|M~Vence~C(0)@d5@120L(2)|M~Descripción~@s100@60R(2)|M~Importe~C(0)@n-17.2@60R(2)|M~Saldo~C(0)@n-17.2@"
    "28R(2)|M~Estado~C(0)@n_5@120L(2)|M~Observación~@s200@56R(2)|M~Id Trans Origen~C(0)@n-14@"
    "28R(2)|M~Nro Cuota Origen~C(0)@n_5@24L(2)|M~Id Moneda~@s3@";

// One pane: its transaction entry, the eight fields of `prefix`'s voucher, its save and filter
// buttons, from x.
ControlDecl pane(std::string_view title, std::string_view local, std::string_view prompt_text, std::string_view prefix,
                 std::string_view state_picture, std::string_view save, std::string_view save_text,
                 std::string_view filter, std::string_view filter_text, int x) {
    const std::string p(prefix);
    // The prefix makes both the label and the bound field: "CBT2" with SALDO gives the entry
    // ?CBT2:SALDO over CBT2:SALDO. The panes need different prefixes, or they would edit the same
    // buffer.
    const struct {
        const char* prompt;
        const char* field;
        std::string picture;
    } fields[] = {
        {"Estado:", "ID_ESTADO_CBTE", std::string(state_picture)}, {"Cotizacion:", "COTIZACION", "@n-12.4"},
        {"Cod. Cond Pago:", "ID_COND_PAGO", "@n-9"},               {"Tipo Cbte:", "ID_TIPO_CBTE", "@s4"},
        {"Cliente:", "ID_CLIENTE", "@n-14"},                       {"Nro:", "COMPROBANTE_NRO", "@n_14"},
        {p == "CBT" ? "Imp. Total:" : "Imp .Total:", "IMP_TOTAL", "@n-16.2"}, {"Saldo:", "SALDO", "@n-16.2"},
    };
    // The id entry uses a local variable and not a buffer field; the window's constructor binds
    // that name to its own array.
    std::vector<ControlDecl> kids{
        rt::prompt("?" + std::string(local) + ":Prompt", prompt_text).at(x + 6, 16, 60, 10),
        entry("?" + std::string(local)).with_use(local).with_picture("@n-14").with_drop_ids(kDragTrans).at(x + 70, 16, 60, 10),
    };
    // Eight rows, 12 apart: the last starts at 30 + 7 * 12 = 114 and ends at 124, while the group
    // reaches down to 138.
    int y = 30;
    for (const auto& f : fields) {
        const std::string use = p + ":" + f.field;
        kids.push_back(rt::prompt("?" + use + ":Prompt", f.prompt).at(x + 6, y, 60, 10));
        kids.push_back(entry("?" + use).with_use(use).with_picture(f.picture).at(x + 70, y, 70, 10));
        y += 12;
    }
    kids.push_back(button(save, save_text).at(x + 150, 28, 70, 14));
    kids.push_back(button(filter, filter_text).at(x + 150, 46, 70, 14));
    return group("?GROUP:" + std::string(local), title).at(x + 2, 4, 270, 134).with(std::move(kids));
}

// A tab's list and its three buttons; `n` tells the labels apart.
std::vector<ControlDecl> list_with_buttons(std::string_view list_label, const char* format, std::string_view n, int y) {
    // set_up() puts the same suffix on these labels to find the buttons, so ":2" here means
    // ?INSERT:2 there. The two suffixes must agree for a list to get its buttons.
    return {
        list(list_label).with_format(format).at(8, y, 544, 80),
        button("?INSERT" + std::string(n), "&Insert").at(384, y + 84, 54, 14),
        button("?CHANGE" + std::string(n), "&Change").at(442, y + 84, 54, 14),
        button("?DELETE" + std::string(n), "&Delete").at(500, y + 84, 54, 14),
    };
}

}  // namespace

// The applications have a sheet of their own, so they stay in view while the second sheet switches
// between client and supplier rows. The destination pane is the origin's layout moved right by
// 280, half the width of 560.
const rt::Lazy<WindowDecl> CBTES_APLICA([] {
    return WindowDecl{
        .label = "CBTES_APLICA$WINDOW",
        .title = "Aplicación",
        .icon = {},
        .mdi = true,
        .resizable = true,
        .width = 560,
        .height = 370,
        .controls = {
            pane("Origen", "LOC:ORIGEN", "Origen:", "CBT", "@n10", "?GRABARORIGEN", "[F10] - Grabar", "?FILTRARORIGEN",
                 "Filtrar x Origen", 0),
            pane("Destino", "LOC:DESTINO", "Destino:", "CBT2", "@n_5", "?GRABARDESTINO", "[F11] - Grabar",
                 "?FILTRARDESTINO", "Filtrar x Destino", 280),
            sheet("?SHEET1").at(4, 140, 552, 112).with({
                tab("?TAB:APLICACION", "Aplicación").with(list_with_buttons("?LISTAPLICA", kApplicationsFormat, "", 156)),
            }),
            sheet("?SHEET2").at(4, 254, 552, 112).with({
                tab("?TAB:CLIENTES", "Cta Cte. de Clientes").with(list_with_buttons("?LISTCLIENTES", kClientsFormat, ":2", 270)),
                tab("?TAB:PROVEEDORES", "Cta. Cte. de Proveedores")
                    .with(list_with_buttons("?LISTPROVEEDORES", kSuppliersFormat, ":3", 270)),
            }),
        },
    };
});

}  // namespace resources

namespace {

using classlib::kLevelBenign;
using classlib::kLevelNotify;

// The description has room for one list, the applications; the other two are completed in
// BeforeRegistration(). Cbtes and CBTES2 are both named because each pane reads through its own
// table object into its own buffer.
const rt::Lazy<core::FrameDesc> kCbtesAplica([] { return core::FrameDesc{
    .procedure = "Cbtes_Aplica",
    .window = &resources::CBTES_APLICA,
    .first_field = "?LOC:ORIGEN",
    .list = "?LISTAPLICA",
    .tables = {&Cbtes, &CBTES2, &TAB_IDIOMAS_TRAD, &Cbtes_Aplica, &Clientes_CtaCte, &Proveedores_CtaCte},
    .resize_strategy = classlib::kResizeSpread,
}; });

// One of the three lists: its view, rows, step locator and an edit for every column.
struct EditedList {
    // Just the view needs the table. The browse and the locator are tied to it in set_up(), so a
    // list cannot be used before InitBrowse() has run.
    explicit EditedList(const datos::TableDef& table) : view(table) {}
    datos::ViewManager view;
    classlib::BrowseQueue rows;
    classlib::BrowseClass browse;
    classlib::StepLocatorClass locator;
    // The browse is given plain pointers to these edits. Held by unique_ptr, an edit keeps its
    // address when the vector grows.
    std::vector<std::unique_ptr<classlib::EditClass>> edits;
};

// The values 0 and 1 also index ids_ and loaded_.
enum Side { Origin, Destination };

// Turns what the user does with a transaction id into one of two actions on a side. Accepting,
// dropping or filtering by an id goes through load_and_filter(), which reads both panes and
// narrows the three lists; the save buttons and F10 or F11 go through save(). ids_ holds the ids
// asked for and loaded_ those really read, and a pane is written only while the two agree. Edits
// in the lists are left to the browse objects that set_up() prepares.
class CbtesAplicaWindow final : public core::ProcedureFrame {
public:
    explicit CbtesAplicaWindow(std::string_view argument) : ProcedureFrame(*kCbtesAplica) {
        // Shown, not loaded: nothing is read until the id is accepted, dropped or filtered by.
        ids_[Origin] = vouchers::transaction_of(argument);
        // The binding ties each entry to its array element, so an accepted id is in ids_ without
        // copying, and a dropped id put into ids_ shows at the next display.
        bind_local("LOC:ORIGEN", ids_[Origin]);
        bind_local("LOC:DESTINO", ids_[Destination]);
    }

protected:
    void InitBrowse() override {
        // Opened for viewing, the window still lists and filters, but its insert, change and
        // delete buttons are disabled.
        const bool updates = Request != ViewRecord;
        // No filter is set here, so the window opens on every row of each table in the order of
        // the key given. The order of the fields fixes both the column and the edit numbers.
        set_up(applications_, "?LISTAPLICA", "", CBTA_PORCLAVE_ORIGEN,
               {&CBTA.ID_TRANS, &CBTA.ITEM, &CBTA.ID_TRANS_D, &CBTA.ITEM_D, &CBTA.CANTIDAD, &CBTA.IMPORTE}, updates);
        set_up(clients_, "?LISTCLIENTES", ":2", CLICTA_PORTRANSCUOTA,
               {&CLICTA.ID_TRANS, &CLICTA.NRO_CUOTA, &CLICTA.ID_CLIENTE, &CLICTA.FECHA_D, &CLICTA.FECHA_VENCE_D,
                &CLICTA.DESCRIPCION, &CLICTA.IMPORTE, &CLICTA.SALDO, &CLICTA.ID_ESTADO_CBTE, &CLICTA.ID_TRANS_ORIGEN,
                &CLICTA.NRO_CUOTA_ORIGEN, &CLICTA.ID_MONEDA, &CLICTA.NRO_FACCRE},
               updates);
        set_up(suppliers_, "?LISTPROVEEDORES", ":3", PROVCTACTE_PORTRANSCUOTA,
               {&PROVCTACTE.ID_TRANS, &PROVCTACTE.NRO_CUOTA, &PROVCTACTE.ID_PROVEEDOR, &PROVCTACTE.FECHA_D,
                &PROVCTACTE.FECHA_VENCE_D, &PROVCTACTE.DESCRIPCION, &PROVCTACTE.IMPORTE, &PROVCTACTE.SALDO,
                &PROVCTACTE.ID_ESTADO_CBTE, &PROVCTACTE.OBSERVACION, &PROVCTACTE.ID_TRANS_ORIGEN,
                &PROVCTACTE.NRO_CUOTA_ORIGEN, &PROVCTACTE.ID_MONEDA},
               updates);
    }

    // The frame sets up the first list; the other two get its row height, colour and auto-size.
    void BeforeRegistration() override {
        rt::Window& w = procedure_window();
        const rt::Control* first = w.control(applications_.browse.ListControl);
        for (EditedList* l : {&clients_, &suppliers_}) {
            // A list that is not in the window, or a missing first list, leaves the appearance as
            // declared.
            if (rt::Control* c = w.control(l->browse.ListControl); c && first) {
                c->row_height = first->row_height;
                c->background = first->background;
            }
            AutoSize.AddListBox(l->browse.ListControl);
        }
        // F10 and F11 have to be alerted to arrive in TakeWindowEvent() as AlertKey events.
        w.alert(rt::F10Key);
        w.alert(rt::F11Key);
        w.refresh();
    }

    int TakeAccepted() override {
        const int rc = ProcedureFrame::TakeAccepted();
        const int f = field();
        if (f == 0) return rc;
        // An accepted id is in its variable already; the buttons take the screen values first.
        if (f == control("?LOC:ORIGEN") || f == control("?LOC:DESTINO")) {
            load_and_filter(f == control("?LOC:ORIGEN") ? Origin : Destination);
        } else if (f == control("?FILTRARORIGEN") || f == control("?FILTRARDESTINO")) {
            // Brings the id on screen into ids_ before it is used. Pane values typed but not saved
            // are lost here, because both vouchers are then read again.
            Update();
            load_and_filter(f == control("?FILTRARORIGEN") ? Origin : Destination);
        } else if (f == control("?GRABARORIGEN") || f == control("?GRABARDESTINO")) {
            // save() writes from CBT or CBT2, so what is on the screen has to reach the buffers
            // first.
            Update();
            save(f == control("?GRABARORIGEN") ? Origin : Destination);
        }
        return rc;
    }

    int TakeFieldEvent() override {
        const rt::Event& e = event();
        if (e.event == rt::event::Drop && (e.control == control("?LOC:ORIGEN") || e.control == control("?LOC:DESTINO"))) {
            const Side side = e.control == control("?LOC:ORIGEN") ? Origin : Destination;
            // The id is stored before loading, because load_and_filter() works from ids_ and not
            // from the event. The drop then ends here and is not passed on to the frame.
            ids_[side] = vouchers::transaction_of(procedure_window().dropped().text);
            load_and_filter(side);
            return kLevelBenign;
        }
        return ProcedureFrame::TakeFieldEvent();
    }

    int TakeWindowEvent() override {
        const rt::Event& e = event();
        if (e.event == rt::event::AlertKey && (e.keycode == rt::F10Key || e.keycode == rt::F11Key)) {
            // A key press does not go through the save button, so the screen values are taken here
            // as well; without this the buffers would be saved as they stood before the latest
            // typing.
            Update();
            save(e.keycode == rt::F10Key ? Origin : Destination);
            return kLevelNotify;
        }
        return ProcedureFrame::TakeWindowEvent();
    }

private:
    void set_up(EditedList& l, std::string_view list, std::string_view n, const datos::Key& key,
                std::vector<datos::Field*> columns, bool updates) {
        // The view is built on a single table, so table 0 is the one being edited.
        datos::RelationManager& relation = l.view.table(0).relate();
        l.browse.Init(control(list), l.view, l.rows, relation, *this);
        l.browse.AddSortOrder(nullptr, key);
        l.browse.AddLocator(l.locator);
        // The locator steps through the first column, which is ID_TRANS in all three lists.
        l.locator.Init(0, *columns.front(), false, l.browse);
        // Columns are numbered from 1: CBTA.IMPORTE at index 5 becomes column 6, edited as ?EIP:6.
        // Every column gets an edit, the transaction ids included.
        for (std::size_t i = 0; i < columns.size(); ++i) {
            l.browse.AddField(*columns[i]);
            l.edits.push_back(std::make_unique<classlib::EditClass>());
            l.browse.AddEditControl(l.edits.back().get(), static_cast<int>(i) + 1);
        }
        rt::Window& w = procedure_window();
        const std::string suffix(n);
        for (const char* b : {"?INSERT", "?CHANGE", "?DELETE"})
            if (rt::Control* c = w.find(b + suffix)) c->disabled = !updates;
        // When viewing, the browse is never told of its update buttons, besides their being
        // disabled.
        if (!updates) return;
        l.browse.InsertControl = control("?INSERT" + suffix);
        l.browse.ChangeControl = control("?CHANGE" + suffix);
        l.browse.DeleteControl = control("?DELETE" + suffix);
    }

    // A label the window lacks gives -1 instead of an error, so a comparison with an accepted
    // field's number simply fails.
    int control(std::string_view label) {
        const rt::Control* c = procedure_window().find(label);
        return c ? c->number : -1;
    }

    // Both panes read again (each non-zero id; a zero id leaves its pane as it was), then the
    // lists filtered by the side's transaction.
    void load_and_filter(Side side) {
        // Both panes are read whichever side was used, so unsaved values in the other pane are
        // replaced too if its id is not zero.
        load(Origin);
        load(Destination);
        procedure_window().display();
        const std::string id = std::to_string(ids_[side]);
        // Destination 600 gives "CBTA:Id_Trans_D = 600", origin 500 gives "CBTA:Id_Trans = 500".
        // The account lists look for the id in their own Id_Trans on either side. An id of 0 is
        // filtered by as well, and leaves the lists empty when no row has it.
        applications_.browse.SetFilter((side == Origin ? "CBTA:Id_Trans = " : "CBTA:Id_Trans_D = ") + id);
        clients_.browse.SetFilter("CLICTA:Id_Trans = " + id);
        suppliers_.browse.SetFilter("PROVCTACTE:Id_Trans = " + id);
        // Setting a filter does not refill a list. ApplyFilter() puts it in force and ResetQueue()
        // then reads the rows again.
        for (EditedList* l : {&applications_, &clients_, &suppliers_}) {
            l->browse.ApplyFilter();
            l->browse.ResetQueue(classlib::kResetDone);
        }
        Reset(true);
    }

    void load(Side side) {
        const std::int32_t id = ids_[side];
        if (id == 0) return;
        // CBT and CBT2 are of different types with Cbtes_Record as their base; the casts give both
        // branches one type to refer to.
        Cbtes_Record& buffer = side == Origin ? static_cast<Cbtes_Record&>(CBT) : static_cast<Cbtes_Record&>(CBT2);
        datos::FileManager& file = side == Origin ? Access_Cbtes : Access_CBTES2;
        // Clearing empties the key field too, so the id is set after it and just before the fetch.
        buffer.clear();
        buffer.ID_TRANS = id;
        if (file.TryFetch(side == Origin ? CBT_PORCOD : CBT2_PORCOD) == 0) {
            loaded_[side] = id;
            return;
        }
        // Forgets the voucher read earlier. With 500 loaded and 999 then not found, ids_ is 999
        // and loaded_ is 0, so save() refuses until a later read succeeds.
        loaded_[side] = 0;
        rt::message(Translator.Translate(side == Origin ? "Error al leer el cbte." : "Error al leer el cbte2."));
    }

    // The pane as edited, written in one transaction. A pane whose voucher was never read (or
    // whose id was changed since) has nothing to write: saving it would put a cleared or other
    // voucher's fields over the one the id names.
    void save(Side side) {
        const std::int32_t id = ids_[side];
        // Comparing the two ids covers more than "something was read": if the origin was read as
        // 500 and ids_ now says 600, the pane still belongs to 500 and is not written to 600.
        if (id == 0 || loaded_[side] != id) {
            rt::message(Translator.Translate("Error al grabar el cbte.") + "|" +
                        Translator.Translate(side == Origin ? "No se leyó el comprobante de origen."
                                                            : "No se leyó el comprobante de destino."));
            return;
        }
        const Cbtes_Record& edited = side == Origin ? static_cast<Cbtes_Record&>(CBT) : static_cast<Cbtes_Record&>(CBT2);
        const vouchers::OperationResult r = vouchers::save_voucher_pane(id, edited);
        // Success is silent. On failure the text after the bar is the reason from the save, and
        // the buffer is left as it is, so the typed values stay on screen for another attempt.
        if (!r.done) rt::message(Translator.Translate("Error al grabar el cbte.") + "|" + r.error);
    }

    // The id entries are bound to these elements, so their values can change without a load.
    std::int32_t ids_[2] = {0, 0};
    std::int32_t loaded_[2] = {0, 0};   // the id each pane last read; 0 none
    EditedList applications_{Cbtes_Aplica};
    EditedList clients_{Clientes_CtaCte};
    EditedList suppliers_{Proveedores_CtaCte};
};

}  // namespace

namespace vouchers {

// The namespace keeps this procedure apart from the table Cbtes_Aplica, which the window edits.
void Cbtes_Aplica(std::string_view origin) { core::run_window_procedure<CbtesAplicaWindow>(origin); }

}  // namespace vouchers
