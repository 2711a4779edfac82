#pragma once
// The window of the contracts of a client, shared by its files: the contracts list and its
// buttons (client_contracts.cpp), the priced lines of the highlighted contract (contract_lines.cpp)
// and the group summary (group_summary.cpp).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "contracts/pricing.h"
#include "outside/datos/tables/clients.h"
#include "outside/runtime/decimal.h"
#include "outside/runtime/value.h"
#include "reference/families/query_list_window.h"
#include "reference/families/select_browse.h"

namespace contracts {

// Queue fields of the contracts list, from 1.
namespace row {
inline constexpr int ACTIVO = 1, ID_CONTRATO = 2, ID_TARJETA = 13, FECHA_ALTA = 14, FACTURADO = 20, UNCHECKED = 26;
}

// Fields of the lines list (QC:), from 0.
namespace line {
inline constexpr std::size_t ID_PRODUCTO = 0, DESCRIPCION = 1, FORMULA = 2, CUOTAS = 3, PRECIO_DIGITADO = 4, PRECIO = 5,
                             PRECIO_IVA = 6, PORC_IVA = 7, CANTIDAD = 8, FACTURABLE = 9, kFields = 10;
}

// Fields of the summary list (QR:), from 0; Reporte_Cargos:RPT reads the first nine by position.
namespace summary {
inline constexpr std::size_t ID_PRODUCTO = 0, DESCRIPCION_PRODUCTO = 1, ID_CLIENTE_EXTERNO = 2, RAZON_SOCIAL = 3,
                             ID_CONTRATO = 4, ID_CLIENTE = 5, ID_CLIENTE_REF = 6, IMPORTE = 7, TIPO_CLIENTE = 8,
                             ID_LISTA_PRECIO = 9, MEDIODEPAGO = 10, kFields = 11;
}

using QueueRow = reference::QueryQueue::Row;

class ClientContracts : public reference::SelectBrowse {
public:
    explicit ClientContracts(std::int32_t client);
    ~ClientContracts() override;

    static ClientContracts& of(reference::SelectBrowse& b) { return static_cast<ClientContracts&>(b); }

    void Ask() override;
    void Reset(bool force = false) override;
    using SelectBrowse::Run;
    int Run(int number, int request) override;
    int TakeAccepted() override;
    int TakeCloseEvent() override;

    // The list's filter: the client's contracts, or its group's, and the active ones only.
    reference::SqlCondition list_filter();
    // The columns the window computes for each row.
    rt::Value masked_card();
    rt::Value billed();
    rt::Value colour(int which);
    rt::Value unchecked() const { return rt::Value(static_cast<long long>(unchecked_)); }

    // The priced lines of the highlighted contract (CargarDatosContrato).
    void load_lines();
    void selection_changed();
    // The summary of the client's or the group's charges (CargarResumen), and its order.
    void load_summary();
    void order_summary();

    std::int32_t client() const { return client_; }

protected:
    void BeforeInit() override;
    void InitBrowse() override;
    void BeforeRegistration() override;
    void BeforeKill() override;

private:
    int control(std::string_view label);
    rt::Value& value(std::string_view local);
    void set_value(std::string_view local, const rt::Value& v);
    void show_list(std::string_view label, const std::vector<QueueRow>& rows);
    void hide_updates();
    bool may_update() const;
    // The highlighted contract into the buffers; false, with the message, when the list is empty.
    bool highlighted_contract();
    void reload_list();
    bool control_fac();
    void server_action(std::string_view procedure);
    void book_appointments();
    void view_contract();
    void checks_changed();
    void add_line(std::string_view product, const rt::Value& quantity, std::uint8_t billable, const rt::Value& formula,
                  const rt::Value& instalments, const rt::Value& typed);

    std::int32_t client_ = 0;
    std::int32_t group_ = 0;              // Loc:Id_Cliente_Ref
    Clientes_Record saved_client_{"CLI"};
    bool add_refused_ = false;            // an inactive client takes no new contracts
    bool check_on_ = false;               // "Val_Contr_Facturado" switches the billing check on
    rt::Date check_from_ = 0;             // "Val_Deuda_Desde"
    long long billed_ = 0;                // Loc:Facturado of the row being built
    int unchecked_ = 0;                   // its voucher query failed
    bool told_voucher_failure_ = false;
    std::vector<QueueRow> lines_;
    std::int32_t lines_of_ = -1;          // the contract the lines were read for
    std::vector<QueueRow> summary_;
};

}  // namespace contracts
