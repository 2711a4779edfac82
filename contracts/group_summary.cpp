// The summary of a client's charges (CargarResumen, OrdenarResumen): one row per contract product
// as the server lists them, priced for its member, with how each is paid and the group's total.
#include <algorithm>
#include <string>

#include "contracts/client_contracts_window.h"
#include "core/services/parameters.h"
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

std::string column(int n) { return std::string(rt::clip(XR.column(n).get().text())); }
long long number(int n) { return rt::Value(column(n)).integer(); }
std::string first(const std::string& text, std::size_t n) { return std::string(rt::first_chars(text, n)); }

}  // namespace

void ClientContracts::load_summary() {
    summary_.clear();
    const std::int64_t client = CLI.ID_CLIENTE;
    if (XRESP("SELECT TOP 1 c.id_tarjeta, t.Descripcion FROM Contratos c INNER JOIN Valores_Tarjetas_Cred t "
              "ON t.Id_Tarjeta = c.Id_Tarjeta WHERE c.Id_Cliente = ? AND c.Id_tipo_Con = 1 AND c.Activo = 1",
              {client}) == 0) {
        const bool card = !column(1).empty();
        set_value("LOC:ID_TARJETA", rt::Value(card ? column(1) : std::string()));
        set_value("LOC:DESCRIPCION_TARJETA", rt::Value(card ? column(2) : std::string("Paga por caja")));
    }
    const long long group = rt::Value(std::string(rt::clip(value("Loc:Agrupar_GF").text()))).integer() != 0 ? 1 : 0;
    const std::uint8_t rc = XRESP_ROWSET("EXEC CP_Contratos_Cli_Resumen ?, ?", {client, std::int64_t{group}});
    if (rc == 0) {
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

    const std::string extra(rt::clip(XPARAM.Get("Contrato_Cuota_Agui").text()));
    const long long extra_type = rt::Value(extra).integer();
    const bool drop_extra = rt::Value(std::string(rt::clip(value("Loc:FiltrarCuotaAguinaldo").text()))).integer() != 0;
    rt::Decimal total;
    for (QueueRow& r : summary_) {
        CONT.clear();
        CONT.ID_CONTRATO = static_cast<std::int32_t>(r[summary::ID_CONTRATO].integer());
        Access_Contratos.Fetch(CONT_PORID);
        CLI.clear();
        CLI.ID_CLIENTE = static_cast<std::int32_t>(CONT.ID_CLIENTE);
        Access_Clientes.Fetch(CLI_PORID);
        const rt::Decimal amount =
            drop_extra && extra_type == CONT.ID_TIPO_CON
                ? rt::Decimal()
                : product_price(r[summary::ID_PRODUCTO].text(), static_cast<std::int32_t>(r[summary::ID_CLIENTE].integer()),
                                static_cast<std::int32_t>(r[summary::ID_LISTA_PRECIO].integer()), "PES");
        r[summary::IMPORTE] = rt::Value(amount.rounded(2));
        total += amount.rounded(2);
        std::string means;
        if (!rt::clip(CONT.ID_TARJETA.get().text()).empty()) {
            TAR.clear();
            TAR.ID_TARJETA = std::string(rt::clip(CONT.ID_TARJETA.get().text()));
            if (Access_VALORES_TARJETAS_CRED.Fetch(TAR_PORID) == 0) means = std::string(rt::clip(TAR.DESCRIPCION.get().text()));
        } else if (CONT.ID_BANCO != 0) {
            means = "CBU";
        }
        if (means.empty() && r[summary::ID_CLIENTE_REF].integer() != 0) means = value("LOC:DESCRIPCION_TARJETA").text();
        r[summary::MEDIODEPAGO] = rt::Value(first(means, 40));
    }
    set_value("LOC:IMP_TOTAL_GRUPO", rt::Value(total));
    order_summary();
    CLI.clear();
    CLI.ID_CLIENTE = client_;
    Access_Clientes.Fetch(CLI_PORID);
    procedure_window().display();
}

void ClientContracts::order_summary() {
    const std::string order(rt::upper(rt::clip(value("Loc:Orden").text()).substr(0, 1)));
    std::size_t first = summary::RAZON_SOCIAL, second = summary::DESCRIPCION_PRODUCTO;
    if (order == "S") first = summary::ID_CLIENTE_EXTERNO;
    if (order == "P") {
        first = summary::DESCRIPCION_PRODUCTO;
        second = summary::ID_CLIENTE_EXTERNO;
    }
    std::stable_sort(summary_.begin(), summary_.end(), [&](const QueueRow& a, const QueueRow& b) {
        if (const int c = rt::compare_nocase(a[first].text(), b[first].text()); c != 0) return c < 0;
        return rt::compare_nocase(a[second].text(), b[second].text()) < 0;
    });
    show_list("?Resumen", summary_);
    if (rt::Control* c = procedure_window().control(control("?Resumen")); c && !summary_.empty()) c->selected = 1;
    procedure_window().refresh();
}

}  // namespace contracts
