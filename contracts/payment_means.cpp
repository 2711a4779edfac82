// MediosPagos:Elegir: the cards and bank accounts of a client's active contracts and of its
// group's. The list shows a card number as "****" and its last four digits; the caller gets the
// number as stored.
#include "contracts/payment_means.h"

#include <array>
#include <string>

#include "core/exports/adapters.h"
#include "core/exports/exports.h"
#include "core/services/trace.h"
#include "outside/datos/gcol.h"
#include "outside/datos/globals.h"
#include "outside/datos/sql_odbc.h"
#include "outside/datos/tables/clients.h"
#include "outside/kits/security.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"
#include "reference/families/query_list_window.h"
#include "treasury/card_numbers.h"

namespace resources {

using namespace rt;

// The numbers between # signs in the list format are queue fields counted from 1, so #3# shows
// QM:TAR_NRO_VER. Field 9, the stored card number, has no column and must not get one. Moving a
// field in kMeans means changing these numbers too.
const rt::Lazy<WindowDecl> MEDIOSPAGOS_ELEGIR([] { return WindowDecl{
    .label = "MEDIOSPAGOS:ELEGIR$WINDOW",
    .title = "Medios de Pago",
    .icon = {},
    .width = 560,
    .height = 220,
    .controls = {
        button("?Salir", "&Salir").with_icon("Salir.ico").at(504, 200, 52, 16),
        list("?List")
            .with_format("40L(2)|M~Tarjeta~C(0)@s10@#1#100L(2)|M~Descripcion~C(0)@s50@#2#"
                         "70L(2)|M~Tarjeta Nro~C(0)@s50@#3#100L(2)|M~Titular~C(0)@s100@#4#"
                         "70L(2)|M~Cta.Número~C(0)@s30@#5#100L(2)|M~Denominación~C(0)@s100@#6#"
                         "36R(2)|M~Cód.Cta.~C(0)@n10@#7#48R(2)|M~Id Cliente~C(0)@n-14@#8#")
            .at(4, 20, 552, 176),
        string_ctl("?CLI:RAZON_SOCIAL", "").with_use("CLI:RAZON_SOCIAL").with_picture("@s100").at(4, 6, 300, 10),
        button("?Elegir", "Elegir").with_icon("elegir.ico").at(448, 200, 52, 16),
        check("?LOC:INCTARINACTIVAS", "Incluir tarjetas de Contratos vencidos")
            .with_use("LOC:INCTARINACTIVAS")
            .at(4, 204, 160, 10),
    },
}; });

}  // namespace resources

namespace {

using reference::QueryQueue;
using reference::QueueKind;
using reference::Statement;

// Indexes into a queue row, counted from 0 in the order of kMeans' fields. HOLDER is therefore
// row[3] but field 4 for convert and for the list format. A new field has to be placed alike in
// this enum, in kMeans and in the format.
enum Field { CARD, CARD_DESCRIPTION, CARD_SHOWN, HOLDER, ACCOUNT_NUMBER, ACCOUNT_DESCRIPTION, ACCOUNT, CLIENT, STORED };

// There is a single list, so Load gets 0 and the overrides of MeansWindow ignore the list index
// they receive.
const rt::Lazy<reference::QueryListDesc> kMeans([] { return reference::QueryListDesc{
    .procedure = "MediosPagos:Elegir",
    .window = &resources::MEDIOSPAGOS_ELEGIR,
    .close_button = "?Salir",
    .tables = {&Clientes},
    .resizer = false,
    .lists = {{
        .list = "?List",
        .fields = {{"QM:ID_TARJETA", QueueKind::Text, 10}, {"QM:DESCRIPCION", QueueKind::Text, 100},
                   {"QM:TAR_NRO_VER", QueueKind::Text, 50}, {"QM:TITULAR", QueueKind::Text, 100},
                   {"QM:CUENTA_NRO", QueueKind::Text, 50}, {"QM:CUENTA", QueueKind::Text, 100},
                   {"QM:ID_CTA_BANCO", QueueKind::Long}, {"QM:ID_CLIENTE", QueueKind::Long},
                   {"QM:TAR_NRO", QueueKind::Text, 25}},
    }},
}; });

// A stored number as the list shows it: never whole.
std::string shown_number(std::string_view stored) {
    // A number of blanks alone gives an empty text, not a bare mask. The length handed on below
    // counts characters of the clipped number, not bytes. A readable form ending in 5678 is shown
    // as ****5678.
    const std::string number(rt::clip(stored));
    if (number.empty()) return {};
    std::string readable = Security_.EncryptPassword(number, static_cast<int>(rt::char_count(number)));
    if (readable.empty()) readable = number;   // not convertible: its stored form's last digits
    return treasury::masked_number(rt::clip(readable));
}

class MeansWindow final : public reference::QueryListWindow {
public:
    explicit MeansWindow(std::int32_t client) : QueryListWindow(kMeans), client_(client) {
        // Members are built before this body runs, so the window gets the address of a finished
        // object. Through it the check box and Build share expired_.
        procedure_window().bind("LOC:INCTARINACTIVAS", &expired_use_);
    }

    int TakeAccepted() override {
        // Read once, before the base class handles the event, so that the tests on both sides of
        // that call speak of the same control. The results are emptied before the call because the
        // base class then acts on the close button.
        const int f = field();
        if (f != 0 && f == control_of("?Salir")) {
            // The holder keeps its value, as callers have always found it.
            GCOL.VALORES.ID_TARJETA.clear();
            GCOL.VALORES.TARJETA_NRO.clear();
            GLO.ID_CTA_BANCO = 0;
        }
        const int rc = QueryListWindow::TakeAccepted();
        if (f == 0) return rc;
        if (f == control_of("?Elegir")) choose();
        else if (f == control_of("?LOC:INCTARINACTIVAS")) {
            procedure_window().refresh();
            // Ticked whatever the click did: the box shows it before the load reads the screen.
            expired_ = 1;
            procedure_window().display();
            // Build now finds expired_ at 1 and leaves out the date condition, so contracts past
            // their end date are listed as well.
            Load(0);
        }
        return rc;
    }

protected:
    // The client is fetched for the name shown above the list; clearing first keeps an earlier
    // client's name out of it. The fetch result is not tested because the rows do not depend on
    // the record: Build binds client_ itself.
    void BeforeRegistration() override {
        CLI.clear();
        CLI.ID_CLIENTE = client_;
        Access_Clientes.TryFetch(CLI_PORID);
        QueryListWindow::BeforeRegistration();
        Load(0);
    }

    Statement Build(std::size_t) override {
        // K is the client asked for, C a contract and R the contract's owner. If client 12 refers
        // to client 5, the contracts of 12, of 5 and of all clients that refer to 5 qualify. The
        // test for 0 keeps clients without a group from counting as one another's group. DISTINCT
        // folds contracts with the same means, holder and owner name into one row.
        Statement s;
        // A contract without bank account is compared as account 0: it lists even where the
        // installation has no account row 0.
        s.sql = "SELECT DISTINCT C.ID_TARJETA, ISNULL(C.ID_CTA_BANCO, 0), ISNULL(C.TAR_TITULAR, ''), T.DESCRIPCION, "
                "BC.DESCRIPCION, BC.CUENTA_NRO, R.RAZON_SOCIAL, C.TAR_NRO "
                "FROM CONTRATOS C INNER JOIN VALORES_TARJETAS_CRED T ON T.ID_TARJETA = C.ID_TARJETA "
                "INNER JOIN CLIENTES R ON R.ID_CLIENTE = C.ID_CLIENTE "
                "LEFT JOIN BANCOS_CTAS BC ON ISNULL(BC.ID_CTA_BANCO, 0) = ISNULL(C.ID_CTA_BANCO, 0) "
                "INNER JOIN CLIENTES K ON K.ID_CLIENTE = ? "
                "WHERE C.ID_TARJETA <> '' AND C.Activo = 1 "
                "AND (C.ID_CLIENTE = K.ID_CLIENTE OR C.ID_CLIENTE = K.Id_Cliente_Ref "
                "OR (K.Id_Cliente_Ref = R.Id_Cliente_Ref AND K.Id_Cliente_Ref <> 0))";
        s.params.emplace_back(std::int64_t{client_});
        if (expired_ != 1) {
            // An end date of today still counts as valid, and NULL means a contract without end.
            // This marker comes after the one for K in the text, so its parameter must be added
            // second.
            s.sql += " AND ((C.Fecha_Hasta >= ?) OR (C.Fecha_Hasta IS NULL))";
            s.params.emplace_back(db::DateParam{rt::today()});
        }
        // Appended last because the date condition above still belongs to the WHERE. The numbers
        // are positions in the select list, 8 being the stored card number; reordering the columns
        // changes the sort and FillRow's COL numbers.
        s.sql += " ORDER BY 1, 3, 7, 8";   // card, holder, owner
        return s;
    }

    void FillRow(std::size_t, const SQLODBCClass& sql, QueryQueue::Row& row) override {
        const QueryQueue& q = queue();
        auto set = [&](Field f, const std::string& text) { row[f] = q.convert(f + 1, text); };
        set(CARD, sql.COL(1));
        set(CARD_DESCRIPTION, sql.COL(4));
        set(CARD_SHOWN, shown_number(sql.COL(8)));
        // A contract without a holder name shows its owner's name instead, and that name is also
        // what choose hands back.
        const std::string holder(rt::clip(sql.COL(3)));
        set(HOLDER, holder.empty() ? sql.COL(7) : holder);
        set(ACCOUNT_NUMBER, sql.COL(6));
        set(ACCOUNT_DESCRIPTION, sql.COL(5));
        set(ACCOUNT, sql.COL(2));
        set(STORED, sql.COL(8));
        // This is the client the window was opened for, also on rows that come from another client
        // of the group.
        row[CLIENT] = rt::Value(static_cast<long long>(client_));
    }

    void StatementFailed(std::size_t) override {
        rt::message("No se pudieron leer los medios de pago del cliente.|" + rt::error_state().file_text, "Error",
                    rt::Icon::Stop);
    }

private:
    // The results are emptied before the selection is looked at, so a click without a row leaves
    // an empty card code and the window open.
    void choose() {
        GCOL.VALORES.ID_TARJETA.clear();
        GCOL.VALORES.TARJETA_NRO.clear();
        GCOL.VALORES.TITULAR.clear();
        GLO.ID_CTA_BANCO = 0;
        const int selected = SelectedRow();
        if (selected < 0) {
            rt::message("Debe seleccionar algún medio de pago", "Atención", rt::Icon::Exclamation);
            return;
        }
        const QueryQueue::Row& row = queue().row(static_cast<std::size_t>(selected));
        GCOL.VALORES.ID_TARJETA = row[CARD].text();
        // The caller needs the stored number, so it comes from the hidden field; the trace below
        // takes the masked one and must keep doing so.
        GCOL.VALORES.TARJETA_NRO = row[STORED].text();
        GLO.ID_CTA_BANCO = static_cast<std::int32_t>(row[ACCOUNT].integer());
        // The queue keeps up to 100 characters of the holder, the caller gets the first 50 of
        // them.
        GCOL.VALORES.TITULAR = std::string(rt::first_chars(row[HOLDER].text(), 50));
        Dbg_Traza("MediosPagos:Elegir: " + GCOL.VALORES.ID_TARJETA + " " + row[CARD_SHOWN].text());
        procedure_window().post(rt::event::CloseWindow);
    }

    std::int32_t client_;
    // Must stay declared before expired_use_, which is initialised from it.
    std::uint8_t expired_ = 0;
    rt::VarUse<std::uint8_t> expired_use_{expired_};
};

using core::adapt::with_id;

[[maybe_unused]] const core::ExportTable registered([] { return std::array{
    core::register_export({"MEDIOSPAGOS:ELEGIR@Fl", with_id<MediosPagos_Elegir>, "contracts"}),
}; });

}  // namespace

void MediosPagos_Elegir(std::int32_t client) { core::run_window_procedure<MeansWindow>(client); }
