/*
 * Shows the vouchers of one carrier in a list where they can be tagged, with the carrier's name
 * above and the items of the highlighted voucher below. The window, the voucher list and the items
 * list are each described as data, and PorTransporte ties them together. It supplies the carrier
 * that the list's filter refers to as Loc:Id, loads the name, and passes the stages of the
 * window's life on to the items list. The tab filters choose by carrier, type and state, while an
 * SQL condition narrows by business unit and age.
 */
#include "vouchers/pickers/carrier_vouchers.h"

#include "core/frame/frame.h"
#include "core/services/parameters.h"
#include "outside/datos/globals.h"
#include "outside/datos/tables/clients.h"
#include "outside/datos/tables/products.h"
#include "outside/datos/tables/vouchers.h"
#include "outside/runtime/date_time.h"
#include "outside/runtime/text.h"
#include "reference/families/tag_browse.h"
#include "reference/pickers/quick_window.h"
#include "vouchers/pickers/items_list.h"

namespace resources {

namespace {
constexpr int kWidth = 560;
// The name control is 10 high, so this leaves 4 between it and the list.
constexpr int kNameHeight = 14;
constexpr int kItemsHeight = 70;
}  // namespace

const rt::Lazy<rt::WindowDecl> CBT3_TRANSPORTE_WINDOW([] {
    using pickers::tag_button;
    rt::WindowDecl d = pickers::quick_window({
        .label = "CBT3$TRANSPORTE",
        .title = "Selección de Comprobantes por Transporte",
        .format = "12L(2)|_MI@s10@19C(2)|_M~Tipo~C(0)@s4@31R(2)|_M~Cbte. Nro~C(0)@n_8@41R(2)|_M~Fecha~C(0)@d6@"
                  "171L(2)|_M~Razón Social~C(0)@s100@42R(2)|_M~Imp Total~C(0)@n-14.2@150L(2)|_M~Observación~C(0)@s255@"
                  "100L(2)|_M~Responsable~C(0)@s100@56R(2)|_M~Transportista~C(0)@n14@56R(2)|_M~Id Trans~C(0)@n_14@",
        .select_icon = "elegir.ico",
        .close_text = "&Cancelar",
        .close_icon = "Cancelar.ico",
        .tabs = {
            pickers::on("Por Fecha").entry("CBT3:FECHA_D", "@d6", "Fecha del Comprobante"),
            pickers::on("Por Nro. de Comprobante").entry("CBT3:COMPROBANTE_NRO", "@n_8", "Numero de Comprobante"),
        },
        .side = {
            tag_button("?TagOne", "&Marcar", "Tag this item"),
            tag_button("?UntagOne", "&Desmarcar", "Untag this item"),
            tag_button("?TagAll", "Marcar &Todos", "Tag all items"),
            tag_button("?UntagAll", "De&smarcar Todos", "Untag all items"),
        },
        .width = kWidth,
    });
    // The carrier's name over the vouchers, their items under them.
    const rt::ControlDecl list = d.controls.front();
    // The list's position was copied before this call, so list.y is still the old top, where the
    // name goes. It also had to be read before the insert below, after which the name is the first
    // control.
    pickers::make_room(d, list.y, kNameHeight);
    d.controls.insert(d.controls.begin(), rt::string_ctl("?CLI2:RAZON_SOCIAL", "")
                                              .with_use("CLI2:RAZON_SOCIAL")
                                              .with_picture("@s100")
                                              .at(list.x, list.y, list.width, 10));
    // Three columns for the first three fields of kItems; the transaction id and item number that
    // follow there are not shown.
    vouchers::add_items_list(d, 1,
                             "47L(2)|_M~Producto~C(0)@s14@253L(2)|_M~Descripción producto~C(0)@s99@"
                             "64R(2)|_M~Cantidad~C(0)@n-16.4@",
                             kItemsHeight);
    return d;
});

}  // namespace resources

namespace {

using reference::SelectBrowse;
using reference::SqlCondition;
using reference::tab;

// The inner brackets are needed because And binds tighter than Or: without them, a type with the
// value 1 would pass for any carrier and state. The CBTT3 field comes from the joined voucher type
// table.
constexpr const char* kCarrierFilter =
    "((CBTT3:Compromete_Factura =1 Or  CBTT3:Compromete_Factura =  -1 ) And  CBT3:Id_Transportista = Loc:Id  And "
    "CBT3:ID_ESTADO_CBTE <> 3)";

// The business unit of the session and, with "Filtrar_Cbtes_Ant" days (the whole part), only the
// vouchers of the days after today less those days.
SqlCondition recent_of_unit() {
    // Adds text and parameters in step, so that each question mark meets its value in order. A
    // blank unit or a setting of 0 days leaves its part out.
    SqlCondition c;
    const std::string unit(rt::clip(GLO.ID_UNID_NEGOCIO.get()));
    if (!unit.empty()) {
        c.text = "B.Id_Unid_Negocio = ?";
        c.params.emplace_back(unit);
    }
    if (const std::int64_t days = XPARAM.Get("Filtrar_Cbtes_Ant").integer(); days != 0) {
        c.text += std::string(c.text.empty() ? "" : " AND ") + "A.Fecha >= ?";
        // Today counts as one of the days: with 7 the limit is today - 6, and with 1 it is today
        // itself.
        c.params.emplace_back(db::DateTimeParam{static_cast<rt::Date>(rt::today() - days + 1), 0});
    }
    // With both parts the result is "+ B.Id_Unid_Negocio = ? AND A.Fecha >= ?"; with neither, the
    // text stays empty and has no stray plus sign.
    if (!c.text.empty()) c.text = "+ " + c.text;
    return c;
}

// Both tabs repeat the carrier filter, so changing tab changes the order but not which vouchers
// qualify. CLIENTES2 is not joined, as it gives just the one carrier's name, read in OwnInit.
const rt::Lazy<reference::TagBrowseDesc> kPorTransporte([] { return reference::TagBrowseDesc{
    .browse = {
        .procedure = "Cbtes3:PorTransporte:ElegirConTag",
        .window = &resources::CBT3_TRANSPORTE_WINDOW,
        .table = &CBTES3,
        .joins = {&CBTES_TIPOS3},
        .uses = {&CLIENTES2},
        .columns = {"CBT3:ID_TIPO_CBTE", "CBT3:COMPROBANTE_NRO", "CBT3:FECHA_D", "CBT3:DESTINATARIO", "CBT3:IMP_TOTAL",
                    "CBT3:OBSERVACION", "CBT3:RESPONSABLE", "CBT3:ID_TRANSPORTISTA", "CBT3:ID_TRANS"},
        .tabs = {
            tab("Por Fecha").key(CBT3_PORCOD).step_locator("CBT3:ID_TRANS").without_entry().filter(kCarrierFilter),
            tab("Por Nro. de Comprobante").key(CBT3_PORTIPO_SUC_NRO).step_locator("CBT3:ID_TIPO_CBTE").without_entry()
                .filter(kCarrierFilter),
        },
        .sql_filter = {reference::SqlFilter::Open, [](SelectBrowse&) { return recent_of_unit(); }},
        .header_sort = &CBT3_PORCOD,
    },
    .store = datos::TagStore::Ptrm,
    .set = 300,
    .key = "CBT3:ID_TRANS",
    .buttons = {.flip_one = {}, .prev_tag = {}, .flip_all = {}, .next_tag = {}, .done = {}},
    .clear_question = "Desea borrar los Registros Marcados?",
    .untag_all_walks_list = true,
    .stays_on_row = true,
}; });

const rt::Lazy<vouchers::ItemsListDesc> kItems([] { return vouchers::ItemsListDesc{
    .table = &CBTES_ITEMS3,
    .parent = &CBTES3,
    .joins = {&PRODUCTOS3},
    .list = "?List:2",
    .order = &CBTI3_PORID,
    .range = &CBTI3.ID_TRANS,
    .locator = &CBTI3.ITEM,
    .fields = {&CBTI3.ID_PRODUCTO, &PROD3.DESCRIPCION, &CBTI3.CANTIDAD, &CBTI3.ID_TRANS, &CBTI3.ITEM},
}; });

// The vouchers' list is the family's, the items of the highlighted voucher under it.
class PorTransporte final : public reference::TagBrowse {
public:
    explicit PorTransporte(std::int32_t carrier) : TagBrowse(*kPorTransporte), carrier_(carrier) {}

protected:
    int OwnInit() override {
        // Bound before the base class initialises, so that the name is known by the time the tab
        // filters need it. The function captures this and reads carrier_ when it is called.
        local_names().bind("Loc:Id", [this] { return rt::Value(std::int64_t{carrier_}); });
        const int rc = TagBrowse::OwnInit();
        if (rc != classlib::kLevelBenign) return rc;
        // Clearing comes first, so that a name left from an earlier read cannot stay on show when
        // the fetch finds no client. The key field is then set for the fetch by CLI2_PORID.
        CLI2.clear();
        CLI2.ID_CLIENTE = carrier_;
        // Remembers whether this call opened the file, so that Close is made just for an Open that
        // succeeded.
        const bool opened = Access_CLIENTES2.Open() == 0;
        Access_CLIENTES2.TryFetch(CLI2_PORID);   // no such client: the name stays blank
        if (opened) Access_CLIENTES2.Close();
        return rc;
    }
    void InitBrowse() override {
        TagBrowse::InitBrowse();
        items_.Init(*this);
    }
    void BeforeRegistration() override {
        TagBrowse::BeforeRegistration();
        items_.TakeRowHeight(*this);
    }
    void AfterListShown() override {
        TagBrowse::AfterListShown();
        // The first function gives the transaction id of the voucher now in the CBT3 buffer, which
        // ties the items to it; the second puts -1 in that id.
        items_.Follow(
            *this, [] { return std::int64_t{static_cast<std::int32_t>(CBT3.ID_TRANS)}; }, [] { CBT3.ID_TRANS = -1; });
    }
    void BeforeKill() override {
        TagBrowse::BeforeKill();
        items_.Close();
    }

private:
    std::int32_t carrier_;
    vouchers::ItemsList items_{*kItems};
};

}  // namespace

void Cbtes3_PorTransporte_ElegirConTag(std::int32_t carrier) { core::run_window_procedure<PorTransporte>(carrier); }
