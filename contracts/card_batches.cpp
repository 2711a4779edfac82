// Lotes:Tarjetas:Socios: the card-batch items of a member and, when it belongs to a group, of the
// group's holder, each with the voucher it charged.
#include "contracts/card_batches.h"

#include <array>
#include <string>

#include "core/exports/adapters.h"
#include "core/exports/exports.h"
#include "outside/datos/tables/clients.h"
#include "outside/datos/tables/services.h"
#include "outside/datos/tables/treasury.h"
#include "outside/datos/tables/vouchers.h"
#include "outside/datos/voucher_services.h"
#include "outside/runtime/text.h"
#include "reference/families/select_browse.h"

namespace resources {

using namespace rt;

// Queue fields: 1–11 the view's columns, 12 the voucher's description.
constexpr const char* kItemsFormat =
    "48R(2)|M~Lote~C(0)@n-14@#1#"
    "[36L(2)|M~Código~C(0)@s10@#2#100L(2)|M~Descripción~C(0)@s50@#3#]|M~Tarjeta~"
    "36R(2)|M~Item~C(0)@n-14@#4#"
    "[44R(2)|M~Trans.~C(0)@n-14@#5#40R(2)|M~Fecha~C(0)@d5@#6#72L(2)|M~Descripción~C(0)@s20@#12#"
    "70L(2)|M~Estado~C(0)@s35@#7#52R(2)|M~Importe~C(0)@n-17.2@#8#]|M~Comprobante~"
    "[52R(2)|M~Enviado~C(0)@n-17.2@#9#]|M~Importe~"
    "24C(2)|M~Estado~C(0)@s1@#10#"
    "100L(2)|M~Descripción~C(0)@s50@#11#";

// The strings in the top panel show LOC:IDSOCIO and fields of the shared client buffer, so both
// must be filled before the window is drawn, which MemberItems does. The list finds its cells by
// the #n# numbers in kItemsFormat.
const rt::Lazy<WindowDecl> LOTES_TARJETAS_SOCIOS([] { return WindowDecl{
    .label = "LOTES:TARJETAS:SOCIOS$WINDOW",
    .title = "Detalles de Envío de  Lotes de Tarjetas de Crédito",
    .icon = {},
    .width = 640,
    .height = 280,
    .controls = {
        control(ctl::Panel, "?Panel1").at(4, 4, 632, 22),
        string_ctl("?LOC:IDSOCIO", "").with_use("LOC:IDSOCIO").with_picture("@n_14").at(10, 10, 50, 10),
        string_ctl("?CLI:RAZON_SOCIAL", "").with_use("CLI:RAZON_SOCIAL").with_picture("@s100").at(66, 10, 300, 10),
        string_ctl("?CLI:ID_CLIENTE_EXTERNO", "").with_use("CLI:ID_CLIENTE_EXTERNO").with_picture("@s14").at(372, 10, 60, 10),
        list("?List").with_format(kItemsFormat).with_msg("Recorriendo Registros").at(4, 30, 632, 224),
        string_ctl("?MENSAJE", "").at(4, 262, 500, 10),
        button("?Salir", "Salir").with_icon("salir.ico").at(584, 258, 52, 16),
    },
}; });

}  // namespace resources

namespace {

using reference::tab;


// The listed columns fill queue fields 1 to 11 in this order and the computed Loc:DescripCbte
// follows as 12. A column inserted among them shifts the later ones, and the format string has to
// be renumbered with it.
const rt::Lazy<reference::SelectBrowseDesc> kItems([] { return reference::SelectBrowseDesc{
    .procedure = "Lotes:Tarjetas:Socios",
    .window = &resources::LOTES_TARJETAS_SOCIOS,
    .table = &VAL_TARJETAS_LOTES_ITEMS,
    .joins = {&VAL_TARJETAS_LOTES, &VALORES_TARJETAS_CRED, &Cbtes, &Cbtes_Estados},
    .uses = {&Clientes, &XRESPUESTA},
    .columns = {"TARLI:ID_TAR_LOTE", "TARL:ID_TARJETA", "TAR:DESCRIPCION", "TARLI:ITEM", "TARLI:ID_TRANS", "CBT:FECHA_D",
                "CBTEST:DESCRIPCION", "CBT:IMP_TOTAL", "TARLI:IMPORTE", "TARLI:ESTADO", "TARLI:DESCRIPCION"},
    // What CBTES:DESCRIP reads of the voucher.
    .hot_fields = {"CBT:ID_TIPO_CBTE", "CBT:COMPROBANTE_NRO", "CBT:ID_TRANS"},
    .tabs = {tab("").key(TARLI_PORCLIITEM).without_entry()},
    .select = {},
    .close = "?Salir",
    .sheet = {},
    .sql_filter = {.when = reference::SqlFilter::Open, .condition = [](reference::SelectBrowse& b) {
                       // Not "+": it takes the place of the generated condition, so that the
                       // holder's items are listed beside the member's.
                       const std::int64_t member = b.local("LOC:IDSOCIO")->integer();
                       // Comes from the shared client buffer that InitBrowse loads with the
                       // member. Leaving that buffer on another client would change whose items
                       // are listed.
                       const std::int32_t holder = CLI.ID_CLIENTE_REF;
                       reference::SqlCondition c{"A.Id_Cliente = ?", {member}};
                       // Member 120 without a holder gives one marker bound to 120; with holder 45
                       // the text gains the OR and the values become 120, 45. Each marker added to
                       // the text needs its value added in the same order.
                       if (holder != 0) {
                           c.text += " OR A.Id_Cliente = ?";
                           c.params.emplace_back(std::int64_t{holder});
                       }
                       return c;
                   }},
    .computed = {{"Loc:DescripCbte",
                  [](reference::SelectBrowse&) { return rt::Value(std::string(rt::first_chars(CBTES_DESCRIP(), 20))); }}},
    .user_locals = {{.name = "LOC:IDSOCIO", .refresh = {}, .from = [] { return rt::Value(0LL); }}},
}; });

// Carries the member's id from the caller into the browse, whose description is shared and knows
// no member of its own.
class MemberItems final : public reference::SelectBrowse {
public:
    explicit MemberItems(std::int32_t member) : SelectBrowse(kItems), member_(member) {}

protected:
    // The local and the client buffer are set before the base call because the filter reads both
    // when the list opens.
    void InitBrowse() override {
        *local("LOC:IDSOCIO") = rt::Value(static_cast<long long>(member_));
        // A member that does not exist shows an empty name and no holder.
        CLI.clear();
        // TryFetch looks the client up by the key field standing in the buffer, so the id goes in
        // after the clear.
        CLI.ID_CLIENTE = member_;
        // The result is not tested: with no holder to add, the filter still runs on the member's
        // id alone.
        Access_Clientes.TryFetch(CLI_PORID);
        SelectBrowse::InitBrowse();
    }

private:
    // Kept from construction until InitBrowse copies it into LOC:IDSOCIO, which starts at 0.
    std::int32_t member_;
};

using core::adapt::with_id;

// Nothing reads this object, hence the attribute; constructing it is what registers the procedure
// under its exported name. with_id adapts a function that takes a single id.
[[maybe_unused]] const core::ExportTable registered([] { return std::array{
    core::register_export({"LOTES:TARJETAS:SOCIOS@Fl", with_id<Lotes_Tarjetas_Socios>, "contracts"}),
}; });

}  // namespace

// The id is handed on to the MemberItems constructor.
void Lotes_Tarjetas_Socios(std::int32_t client) { core::run_window_procedure<MemberItems>(client); }
