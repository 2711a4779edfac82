// Cbte:Desaplicar: the vouchers linked to one voucher by its applications, sorted into those whose
// application is undone and those annulled (exchange-difference and application vouchers), and
// the unapplication of what the user left in both lists, in one transaction.
#include <string>
#include <vector>

#include "core/services/parameters.h"
#include "outside/datos/tables/current_accounts.h"
#include "outside/datos/tables/treasury.h"
#include "outside/datos/tables/vouchers.h"
#include "outside/datos/voucher_services.h"
#include "outside/db/connection.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"
#include "reference/families/query_list_window.h"
#include "vouchers/operations/engine.h"
#include "vouchers/operations/family.h"
#include "vouchers/operations/operations.h"

namespace resources {

using namespace rt;

// The marks #1# to #5# tie the columns to a row's cells by position, so show() has to supply id,
// date, description, amount and applied amount in this order.
ControlDecl linked_list(std::string_view label, int description_width, int y) {
    return list(label)
        .with_format("56R(2)|M~Trans.~C(0)@n-14@#1#50R(2)|M~Fecha~C(0)@d6@#2#" + std::to_string(description_width) +
                     "L(2)|M~Descripción~C(0)@s50@#3#58R(2)|M~Importe~C(0)@n-17.2@#4#68R(2)|M~Aplicado~C(0)@n-17.2@#5#")
        .at(10, y, 356, 60);
}

// The window class finds these controls by label, so a label changed here must change there too.
// The lower group starts at 190 and is 90 high, so it ends at 280, inside the header height of
// 286.
const rt::Lazy<WindowDecl> CBTE_DESAPLICAR([] {
    std::vector<ControlDecl> header = vouchers::voucher_header(8, "LOC:NRO");
    header.push_back(group("?GROUP3", "Comprobantes a Desaplicar").at(4, 96, 364, 90).with({
        linked_list("?LIST1", 106, 96 + 10),
        button("?BORRAR_DES", "Borrar").with_icon("b.ico").at(312, 96 + 72, 54, 14),
    }));
    header.push_back(group("?GROUP4", "Comprobantes a Eleminar").at(4, 190, 364, 90).with({
        linked_list("?LIST2", 105, 190 + 10),
        button("?BORRAR_BORRAR", "Borrar").with_icon("b.ico").at(312, 190 + 72, 54, 14),
    }));
    return vouchers::operation_window({
        .label = "CBTE$DESAPLICAR",
        .title = "Desaplicación de Comprobantes",
        .in_group1 = {button("?CARGAR", "").with_icon("~refresh.ico").with_tip("Cargar").at(0, 0, 14, 12)},
        .header = std::move(header),
        .header_height = 286,
        .buttons = {button("?DESAPLICAR", "Desaplicar").with_icon("Aceptar.ico")},
    });
});

}  // namespace resources

namespace {

using vouchers::LinkedVoucher;

// The types annulled instead of unapplied, in the order they are compared.
constexpr const char* kAnnulledTypes[] = {"Cbte_Dif_Cam_Pos_Com", "Cbte_Dif_Cam_Pos_Vta", "Cbte_Dif_Cam_Neg_Com",
                                          "Cbte_Dif_Cam_Neg_Vta", "Apli_Vtas_Neg", "Apli_Vtas_Pos"};

// Judges the voucher that is in CBT at the moment, so read_linked() must have filled it just
// before. The names compared are parameters whose values are type codes: with Cbte_Dif_Cam_Pos_Vta
// set to "DC", a voucher of type DC matches. Both sides are clipped, since trailing blanks would
// make equal codes differ.
bool of_annulled_type() {
    const std::string code(rt::clip(std::string_view(CBT.ID_TIPO_CBTE)));
    for (const char* name : kAnnulledTypes)
        if (rt::clip(XPARAM.Get(name).text()) == code) return true;
    return false;
}

const rt::Lazy<core::FrameDesc> kDesaplicar([] { return core::FrameDesc{
    .procedure = "Cbte:Desaplicar",
    .window = &resources::CBTE_DESAPLICAR,
    .close_button = "?CLOSE",
    .first_field = "?LOC:ID_TRANS",
    .tables = {&Cbtes, &Cbtes_Tipos, &Clientes_CtaCte, &Proveedores_CtaCte, &Transacciones, &Cbtes_Aplica, &Cajas_Mov},
    .enter_as_tab = true,
}; });

// Keeps two lists in memory between loading and confirming: load() fills them, remove() takes rows
// out, and run() hands what is left to vouchers::unapply. The steps before run() write nothing to
// the tables. Linked vouchers are read through the global buffers CBT and CBTT, which hold one
// voucher at a time, so reading, judging and copying a voucher must follow each other directly.
class DesaplicarWindow final : public vouchers::VoucherOperationWindow {
public:
    explicit DesaplicarWindow(std::string_view argument) : VoucherOperationWindow(kDesaplicar, argument) {}

    int Init() override {
        // The base goes first because load() ends by filling list controls, which need the window.
        // Any result other than benign skips the load.
        const int rc = VoucherOperationWindow::Init();
        // The load button sits in the group an argument disables: the lists of that voucher load here.
        if (rc == classlib::kLevelBenign && has_argument()) load();
        return rc;
    }

protected:
    void TakeOperation(int control) override {
        if (control == control_number("?CARGAR")) load();
        else if (control == control_number("?BORRAR_DES")) remove(unapply_, "?LIST1");
        else if (control == control_number("?BORRAR_BORRAR")) remove(annul_, "?LIST2");
        else if (control == control_number("?DESAPLICAR")) run();
    }

private:
    // One row of Cbtes_Aplica. Its four numbers travel on through linked(), so that unapply() can
    // look for exactly this row.
    struct Application {
        std::int32_t trans, item, trans_d, item_d;
        rt::Decimal amount;
    };
    // With Id_Trans_D it finds what was applied to the voucher, with Id_Trans what the voucher was
    // applied to. A column name cannot be a bound parameter, so it is put into the text, while the
    // id is bound. Rows are gathered before any linked voucher is read. The query sets no order,
    // so neither do the lists.
    std::vector<Application> applications(const char* column, std::int32_t id) {
        std::vector<Application> out;
        try {
            auto c = db::thread_connection().query(
                "SELECT Id_Trans, Item, Id_Trans_D, Item_D, Importe FROM Cbtes_Aplica WHERE " + std::string(column) + " = ?",
                {std::int64_t{id}});
            while (c->next())
                out.push_back({static_cast<std::int32_t>(c->column(0).integer()), static_cast<std::int32_t>(c->column(1).integer()),
                               static_cast<std::int32_t>(c->column(2).integer()), static_cast<std::int32_t>(c->column(3).integer()),
                               c->column(4).decimal(2)});
        } catch (const std::exception& e) {
            rt::message(std::string("ERROR EN EL Query. |Error: ") + e.what());
        }
        return out;
    }
    // The linked voucher into the buffers; false after "Error al leer el cbte.".
    static bool read_linked(std::int32_t id) {
        CBT.clear();
        CBT.ID_TRANS = id;
        if (Access_Cbtes.TryFetch(CBT_PORCOD) != 0) {
            rt::message("Error al leer el cbte.");
            return false;
        }
        CBTT.clear();
        // The type's key comes from the voucher's own type code, so CBT has to be read before
        // CBTT.
        CBTT.ID_TIPO_CBTE = std::string(rt::first_chars(rt::clip(std::string_view(CBT.ID_TIPO_CBTE)), 4));
        // A missing type is told but does not count as a failure: the voucher was read and is
        // still listed.
        if (Access_Cbtes_Tipos.TryFetch(CBTT_PORID) != 0) rt::message("Error al leer el cbte. Tipo.");
        return true;
    }
    // The voucher's fields come from CBT and the rest from `a`, so the call must follow the read
    // for that same row. The id is not always the row's origin: in the second pass a row 500 > 700
    // gives id 700 with app_trans 500.
    static LinkedVoucher linked(const Application& a) {
        return {static_cast<std::int32_t>(CBT.ID_TRANS), rt::Date(CBT.FECHA_D), std::string(rt::first_chars(CBTES_DESCRIP(), 50)),
                CBT.IMP_TOTAL.value(), a.amount, a.trans, a.item, a.trans_d, a.item_d};
    }

    // The first pass sorts the vouchers applied to this one; the second looks at what the vouchers
    // to unapply were themselves applied to and takes the annulled types from there. With 500, 600
    // and 700 applied to 900, 500 also applied to 700, and 700 of an annulled type, the first list
    // gets 500 and 600 and the second gets 700 twice.
    void load() {
        ReadVoucher();
        unapply_.clear();
        annul_.clear();
        // run() derives from these two flags whether the voucher is unapplied as a whole, so a new
        // load starts both from false.
        loaded_ = false;
        removed_ = false;
        bool read = true;
        for (const Application& a : applications("Id_Trans_D", id_trans_)) {
            if (a.trans == 0) continue;
            // A voucher that cannot be read ends the pass; `read` stays false and the second pass
            // is skipped.
            if (!(read = read_linked(a.trans))) break;
            (of_annulled_type() ? annul_ : unapply_).push_back(linked(a));
        }
        if (read) {
            const std::vector<LinkedVoucher> first = unapply_;
            for (const LinkedVoucher& v : first) {
                bool ok = true;
                for (const Application& a : applications("Id_Trans", v.id)) {
                    if (a.trans_d == 0) continue;
                    if (!(ok = read_linked(a.trans_d))) break;
                    // The window's own voucher turns up here too, as the destination of the row
                    // found in the first pass. It is added only if its type is an annulled one.
                    if (of_annulled_type()) annul_.push_back(linked(a));
                }
                if (!ok) break;
            }
            loaded_ = true;
            // The passes left some linked voucher in CBT, so the window's own is read back for the
            // header.
            ReadVoucher();
        }
        show();
    }
    void show() {
        auto rows = [](const std::vector<LinkedVoucher>& list) {
            std::vector<reference::QueryQueue::Row> out;
            for (const LinkedVoucher& v : list)
                out.push_back({rt::Value(std::int64_t{v.id}), rt::Value(std::int64_t{v.date}), rt::Value(v.description),
                               rt::Value(v.total), rt::Value(v.applied)});
            return out;
        };
        if (rt::Control* c = procedure_window().find("?LIST1")) reference::show_rows(*c, rows(unapply_));
        if (rt::Control* c = procedure_window().find("?LIST2")) reference::show_rows(*c, rows(annul_));
        procedure_window().display();
    }
    void remove(std::vector<LinkedVoucher>& list, const char* label) {
        const rt::Control* c = procedure_window().find(label);
        // `selected` counts from 1: in a list of two, 2 erases index 1, while 0 and 3 are ignored.
        if (!c || c->selected < 1 || c->selected > static_cast<int>(list.size())) return;
        list.erase(list.begin() + (c->selected - 1));
        removed_ = true;
        show();
    }

    void run() {
        if (!Confirm("Esta seguro que desea Desaplicar de este comprobante?")) return;
        // Never loaded, or a row left out: the voucher gets back only what the undone rows took.
        const vouchers::OperationResult r = vouchers::unapply(id_trans_, unapply_, annul_, loaded_ && !removed_);
        // After a failure the window stays open with its lists as they were, so the user can try
        // again or close.
        if (!r.done) return TellFailure(r.error);
        procedure_window().close();
    }

    // Held in the order shown, which lets remove() turn a highlighted row into an index.
    std::vector<LinkedVoucher> unapply_, annul_;
    bool loaded_ = false;
    bool removed_ = false;
};

}  // namespace

void Cbte_Desaplicar(std::string_view id_trans) { core::run_window_procedure<DesaplicarWindow>(id_trans); }
