// The summary of a client's charges (CargarResumen, OrdenarResumen): one row per contract product
// as the server lists them, priced for its member, with how each is paid and the group's total.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "contracts/client_contracts_window.h"
#include "core/services/parameters.h"
#include "core/services/zorvo_file.h"
#include "outside/datos/globals.h"
#include "outside/datos/tables/contracts.h"
#include "outside/datos/tables/services.h"
#include "outside/datos/tables/treasury.h"
#include "outside/datos/xresp.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"

namespace contracts {

namespace {

// Columns count from 1 in the order the statement selects them. The text comes from the row XR
// holds at that moment, so it has to be copied out before the row set moves on.
std::string column(int n) { return std::string(rt::clip(XR.column(n).get().text())); }
long long number(int n) { return rt::Value(column(n)).integer(); }
std::string first(const std::string& text, std::size_t n) { return std::string(rt::first_chars(text, n)); }

// The defaults double as "nothing known": a contract that was not read counts as one with neither
// card nor bank.
struct Paid {
    std::int16_t type = 0;
    std::string card;
    std::int32_t bank = 0;
};

// What the summary needs of its rows' contracts, read in one statement (a few hundred ids at a time).
std::map<std::int32_t, Paid> contracts_of(const std::vector<QueueRow>& rows) {
    // A contract with several products fills several rows; the set asks for its id once.
    std::set<std::int64_t> ids;
    for (const QueueRow& r : rows) ids.insert(r[summary::ID_CONTRATO].integer());
    std::map<std::int32_t, Paid> out;
    constexpr std::size_t kChunk = 400;
    auto it = ids.begin();
    while (it != ids.end()) {
        std::string marks;
        db::Params params;
        // Builds one "?" for each bound id and stops at 400, so 900 different contracts are read
        // in three statements of 400, 400 and 100. `it` keeps its place between the rounds, and
        // the outer loop never starts one without an id, so the IN list is never empty.
        for (; it != ids.end() && params.size() < kChunk; ++it) {
            marks += marks.empty() ? "?" : ", ?";
            params.emplace_back(static_cast<long>(*it));
        }
        core::ZorvoFile reader;
        reader.FileMgr = &Access_Contratos;
        reader.Open();
        if (reader.Query("Id_Contrato IN (" + marks + ")", params) == 0)
            while (reader.Next() == 0)
                out[CONT.ID_CONTRATO] = {CONT.ID_TIPO_CON, std::string(rt::clip(CONT.ID_TARJETA.get().text())), CONT.ID_BANCO};
        reader.Close();
    }
    return out;
}

}  // namespace

// Works in two passes: the server's rows are first copied into summary_ with a zero amount and no
// means of payment, then their contracts are read together and each row is priced and completed.
// The second pass needs the whole list, because contracts_of() collects the ids of all rows before
// it asks.
void ClientContracts::load_summary() {
    summary_.clear();
    const std::int64_t client = CLI.ID_CLIENTE;
    // The card found here is more than a heading: its description is the means of payment given
    // further down to rows with an ID_CLIENTE_REF that have none of their own.
    if (XRESP("SELECT TOP 1 c.id_tarjeta, t.Descripcion FROM Contratos c INNER JOIN Valores_Tarjetas_Cred t "
              "ON t.Id_Tarjeta = c.Id_Tarjeta WHERE c.Id_Cliente = ? AND c.Id_tipo_Con = 1 AND c.Activo = 1",
              {client}) == 0) {
        const bool card = !column(1).empty();
        set_value("LOC:ID_TARJETA", rt::Value(card ? column(1) : std::string()));
        set_value("LOC:DESCRIPCION_TARJETA", rt::Value(card ? column(2) : std::string("Paga por caja")));
    }
    // Whatever number the window holds is brought down to the 0 or 1 passed to the procedure.
    const long long group = rt::Value(std::string(rt::clip(value("Loc:Agrupar_GF").text()))).integer() != 0 ? 1 : 0;
    const std::uint8_t rc = XRESP_ROWSET("EXEC CP_Contratos_Cli_Resumen ?, ?", {client, std::int64_t{group}});
    if (rc == 0) {
        // An answer of 0 already stands on the first row, so the row is read before the next one
        // is asked for; a plain while on XRESP_ROWSET_NEXT would lose it.
        do {
            QueueRow r(summary::kFields);
            r[summary::ID_CLIENTE] = rt::Value(number(1));
            r[summary::RAZON_SOCIAL] = rt::Value(first(column(2), 200));
            r[summary::ID_CLIENTE_EXTERNO] = rt::Value(first(column(3), 20));
            r[summary::TIPO_CLIENTE] = rt::Value(first(column(5), 50));
            r[summary::ID_PRODUCTO] = rt::Value(first(column(6), 14));
            r[summary::DESCRIPCION_PRODUCTO] = rt::Value(first(column(7), 200));
            r[summary::ID_CONTRATO] = rt::Value(number(8));
            r[summary::ID_CLIENTE_REF] = rt::Value(number(12));
            r[summary::ID_LISTA_PRECIO] = rt::Value(number(13));
            r[summary::IMPORTE] = rt::Value(rt::Decimal().rounded(2));
            r[summary::MEDIODEPAGO] = rt::Value(std::string());
            summary_.push_back(std::move(r));
        } while (XRESP_ROWSET_NEXT() == 0);
    } else if (rc != 33) {
        // An answer without rows is an empty summary; anything else is said.
        rt::message("No se pudo obtener el resumen de contratos.\n" + rt::error_text(), "Error", rt::Icon::Exclamation);
    }

    // The parameter holds a contract type, compared below with each contract's ID_TIPO_CON; it has
    // an effect only while Loc:FiltrarCuotaAguinaldo is on.
    const std::string extra(rt::clip(XPARAM.Get("Contrato_Cuota_Agui").text()));
    const long long extra_type = rt::Value(extra).integer();
    const bool drop_extra = rt::Value(std::string(rt::clip(value("Loc:FiltrarCuotaAguinaldo").text()))).integer() != 0;
    const std::map<std::int32_t, Paid> paid = contracts_of(summary_);
    // The same product, member and list price the same within one summary: asked once.
    std::map<std::tuple<std::string, std::int32_t, std::int32_t>, rt::Decimal> prices;
    // Card descriptions by card id. A card that could not be read is kept with an empty text, so
    // it is not looked up again for the next row.
    std::map<std::string, std::string> cards;
    rt::Decimal total;
    for (QueueRow& r : summary_) {
        const auto found = paid.find(static_cast<std::int32_t>(r[summary::ID_CONTRATO].integer()));
        const Paid contract = found == paid.end() ? Paid{} : found->second;
        // Stays zero for a row of the type being dropped: the row remains in the list, no price is
        // asked for it and it adds nothing to the total.
        rt::Decimal amount;
        if (!(drop_extra && extra_type == contract.type)) {
            // The member is part of the key because the same product may cost two members of the
            // group different amounts.
            const auto key = std::make_tuple(r[summary::ID_PRODUCTO].text(), static_cast<std::int32_t>(r[summary::ID_CLIENTE].integer()),
                                             static_cast<std::int32_t>(r[summary::ID_LISTA_PRECIO].integer()));
            auto price = prices.find(key);
            if (price == prices.end())
                price = prices.emplace(key, product_price(std::get<0>(key), std::get<1>(key), std::get<2>(key), "PES")).first;
            amount = price->second;
        }
        r[summary::IMPORTE] = rt::Value(amount.rounded(2));
        // Adds the rounded amount, so that the total equals the sum of the amounts listed: two
        // rows of 10.004 show 10.00 each and total 20.00, where adding first would give 20.01.
        total += amount.rounded(2);
        std::string means;
        // The contract's own card goes first, its bank account counts only without a card, and the
        // client's card from the start of the method is the last resort.
        if (!contract.card.empty()) {
            auto card = cards.find(contract.card);
            if (card == cards.end()) {
                TAR.clear();
                TAR.ID_TARJETA = contract.card;
                card = cards.emplace(contract.card, Access_VALORES_TARJETAS_CRED.Fetch(TAR_PORID) == 0
                                                        ? std::string(rt::clip(TAR.DESCRIPCION.get().text()))
                                                        : std::string()).first;
            }
            means = card->second;
        } else if (contract.bank != 0) {
            means = "CBU";
        }
        // Also reached when the contract has a card whose description came back empty, not only
        // when it has neither card nor bank.
        if (means.empty() && r[summary::ID_CLIENTE_REF].integer() != 0) means = value("LOC:DESCRIPCION_TARJETA").text();
        r[summary::MEDIODEPAGO] = rt::Value(first(means, 40));
    }
    set_value("LOC:IMP_TOTAL_GRUPO", rt::Value(total));
    order_summary();
    // Puts the client buffer back on the window's own client before the display, so the fields
    // drawn from CLI belong to that client.
    CLI.clear();
    CLI.ID_CLIENTE = client_;
    Access_Clientes.Fetch(CLI_PORID);
    procedure_window().display();
}

// Only the first letter of Loc:Orden counts, in either case: "S" sorts by external id and then
// product, "P" by product and then external id, and anything else, empty included, by name and
// then product.
void ClientContracts::order_summary() {
    const std::string order(rt::upper(rt::clip(value("Loc:Orden").text()).substr(0, 1)));
    std::size_t first = summary::RAZON_SOCIAL, second = summary::DESCRIPCION_PRODUCTO;
    if (order == "S") first = summary::ID_CLIENTE_EXTERNO;
    if (order == "P") {
        first = summary::DESCRIPCION_PRODUCTO;
        second = summary::ID_CLIENTE_EXTERNO;
    }
    // Both keys compare as text without regard to case, so an external id "10" comes before "9".
    // Rows equal in both keep the order they had in summary_, which is the server's on the first
    // sort after a load.
    std::stable_sort(summary_.begin(), summary_.end(), [&](const QueueRow& a, const QueueRow& b) {
        if (const int c = rt::compare_nocase(a[first].text(), b[first].text()); c != 0) return c < 0;
        return rt::compare_nocase(a[second].text(), b[second].text()) < 0;
    });
    show_list("?Resumen", summary_);
    // The selection goes back to the first row, since a position kept from before the sort would
    // point at another charge; an empty list is left without one.
    if (rt::Control* c = procedure_window().control(control("?Resumen")); c && !summary_.empty()) c->selected = 1;
    procedure_window().refresh();
}

}  // namespace contracts
