#pragma once
// A billing run of one contract: everything it will write, built in memory first (transactions,
// vouchers, items, current-account rows, ledger lines, and the lists of vouchers to annul,
// contracts to end and delivery notes to settle), then posted inside one database transaction.
// The window, the batch path and the server-routine stand-in all drive one Run.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "outside/datos/tables/clients.h"
#include "outside/datos/tables/contracts.h"
#include "outside/datos/tables/current_accounts.h"
#include "outside/datos/tables/fiscal.h"
#include "outside/datos/tables/products.h"
#include "outside/datos/tables/vouchers.h"
#include "outside/db/value.h"
#include "outside/runtime/date_time.h"
#include "outside/runtime/decimal.h"
#include "outside/runtime/message.h"

namespace contracts::billing {

// Rows of one table's layout in the order they were built. Every row carries in ID_TRANS the local
// number of the transaction it belongs to; the rows of one transaction stand together and the
// numbers ascend, so a look-up finds the first row of a number and a walk goes on by position.
template <typename Row>
class Queue {
public:
    // Appends a whole copy of the row.
    Row& append(const Row& row) {
        rows_.push_back(std::make_unique<Row>(row.prefix()));
        rows_.back()->copy_from(row);
        return *rows_.back();
    }
    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    Row& operator[](std::size_t i) { return *rows_.at(i); }
    const Row& operator[](std::size_t i) const { return *rows_.at(i); }
    // Index of the first row of the local transaction; size() when it has none.
    std::size_t first_of(std::int32_t local) const {
        for (std::size_t i = 0; i < rows_.size(); ++i)
            if (rows_[i]->ID_TRANS == local) return i;
        return rows_.size();
    }
    // The rows of the local transaction, in order.
    std::vector<Row*> of(std::int32_t local) const {
        std::vector<Row*> out;
        for (std::size_t i = first_of(local); i < rows_.size() && rows_[i]->ID_TRANS == local; ++i)
            out.push_back(rows_[i].get());
        return out;
    }
    // Keeps the order within a transaction, as the ledger step's sort by Id_Trans must.
    void sort_by_trans() {
        std::stable_sort(rows_.begin(), rows_.end(),
                         [](const auto& a, const auto& b) { return a->ID_TRANS < b->ID_TRANS; });
    }
    void clear() { rows_.clear(); }

private:
    std::vector<std::unique_ptr<Row>> rows_;
};

// What the person sets in the billing window (its variables), and the procedure's arguments.
struct RunOptions {
    std::int32_t Id_Contrato = 0;        // argument 1
    std::uint8_t Refacturar_Arg = 0;     // argument 3: earlier instalments counted before FechaCbte only
    std::string Lote;                    // argument 4, the batch text
    rt::Date FechaCbte = 0;              // voucher date; balance date; cut-off of the unpaid search
    rt::Date FechaItems = 0;             // period written into the items
    rt::Date RemFDesde = 0, RemFHasta = 0;   // delivery-note period
    std::string Id_Tipo_Cbte2;           // voucher type of the run
    bool NoSaldoAnterior = false;        // no "Deuda Anterior" line
    bool RefacturarContrato = false;     // bill again a period already billed
    bool IncCbtesCero = false;           // post zero totals; bill contracts discounted by 100 %
    bool RegistDeuda = false;            // "Registra Deuda Anterior" line
    std::string Id_Unid_Negocio;         // GLO:ID_UNID_NEGOCIO when the window opened
    // The user the rows are booked to and whose seller the vouchers may take; unset: the user
    // signed in. The server's procedure sets the user its request names once it has checked him.
    std::optional<std::int32_t> Id_Usuario;
};

// The initial values the window gives them for the contract: the voucher date today, the items'
// period the contract's start when it lies after today (else the first of this month), the
// delivery notes this month, the contract's voucher type, argument 3 as "Refacturar Contrato".
RunOptions initial_options(const Contratos_Record& contract, rt::Date today, std::uint8_t refacturar = 0,
                           std::string_view lote = {});

// A message the run tells once its transaction is closed, so that no box waits while the run
// holds the database's write lock.
struct Notice {
    std::string text;
    std::string caption;
    rt::Icon icon = rt::Icon::Exclamation;
};

// A contract to end after billing, with its client.
struct ContractToEnd {
    std::int32_t Id_Contrato = 0;
    std::int32_t Id_Cliente = 0;
};

struct Run;

// The closing of a voucher once its items are built: its balance and row in the voucher queue, its
// current-account row, its ledger entry and its transaction row. The posting side provides them;
// each answers non-zero only to stop the run and records a failure with Run::fail.
struct Closing {
    std::function<std::uint8_t(Run&)> Cbtes_Actualizar;
    std::function<std::uint8_t(Run&)> Clientes_CtaCte_Agregar;
    std::function<std::uint8_t(Run&)> Agregar_Asiento;
    std::function<std::uint8_t(Run&)> Trans_Actualizar;
};

// One window's billing state. The queues live as long as the run object; a new run empties them
// but local transaction numbers keep growing, so rows of two runs never mix.
struct Run {
    RunOptions LOC;
    Closing closing;
    // Where the run's progress texts go (the window's status text); nowhere when unset.
    std::function<void(std::string_view)> progress;

    // Run state.
    std::uint8_t Error = 0;              // set by the first failure; every later step does nothing
    std::string TransError;              // that failure's text, told once at the end
    std::int32_t Trans_Nro = 0;          // last local transaction number
    std::int32_t Posicion = 0;           // 1-based row of Q_Trans being posted
    std::vector<std::int32_t> Trans_Generadas;   // every posted Id_Trans, in posting order
    rt::Decimal Porc_Bonif;              // percentage discount moved off the contract (2 places)
    rt::Decimal Imp_Bonif;               // amount discount moved off the contract (2 places)
    std::int16_t Items_Nro = 0;          // item counter of the contract
    std::uint8_t FacCItems = 0;          // 1 once the voucher has an item
    rt::Decimal Importe_A_Bonif;         // discountable net amount of the voucher (2 places)
    std::int32_t contract_items = 0;     // ordinary items the current contract put in the voucher
    std::vector<std::int32_t> amount_discounted;   // contracts whose amount discount is billed

    // The records the run bills from: the contract, its type, its client, the billed client (its
    // reference client when the contract bills the holder), the voucher type, the client's payment
    // condition and VAT category.
    Contratos_Record contract{"CONT"};
    Contratos_Tipos_Record type{"CONTIP"};
    Clientes_Record client{"CLI"};
    Clientes_Record billed{"CLI3"};
    Cbtes_Tipos_Record voucher_type{"CBTT"};
    CBTES_COND_PAGO_Record condition{"CBTCP"};
    IVA_Record vat_category{"IVA"};

    // The queues, and the row being built of each (the transaction, the voucher, the item, the
    // current-account row and the ledger line).
    Queue<Transacciones_Record> Q_Trans;
    Queue<Cbtes_Record> Q_Cbtes;
    Queue<Cbtes_Items_Record> Q_Cbtes_Items;
    Queue<Clientes_CtaCte_Record> Q_CtaCte;
    Queue<Cbtes_Ctas_Contables_Record> Q_Cbtes_Ctas_cont;
    Transacciones_Record trans{"TRANS"};
    Cbtes_Record voucher{"CBT"};
    Cbtes_Items_Record item{"CBTI"};
    Clientes_CtaCte_Record account{"CLICTA"};
    Cbtes_Ctas_Contables_Record ledger_line{"CBTCTA"};

    // Scratch of the item building: the product and VAT rate of the item being built, and the
    // transaction that billed the product already (0 when none).
    Productos_Record product{"PRO"};
    PRODUCTOS_TASAIVA_Record rate{"PIVA"};
    std::int32_t billed_already = 0;

    std::vector<std::int32_t> Q_CA;      // earlier unpaid vouchers to annul, each billed again
    std::vector<ContractToEnd> Q_Cont;   // contracts to end after billing
    std::vector<std::int32_t> Q_Rem;     // delivery notes billed by the run
    std::vector<Notice> notices;         // told in order after the run, failed or not

    // Rows the run reads more than once, kept from their first read inside its one transaction
    // (which writes none of them): a product of several lines or contracts, its VAT rate, a client,
    // the contract type's products for each contract billed on the voucher, a contract's lines, a
    // price list's instalments. Emptied by begin(), so that each run reads them afresh.
    struct Reads {
        std::map<std::string, std::unique_ptr<datos::Record>> rows;   // by table and key
        std::map<std::int32_t, std::vector<std::unique_ptr<CONTRATOS_TIPOS_PROD_Record>>> type_products;
        std::map<std::int32_t, std::vector<std::unique_ptr<Contratos_Prod_Record>>> lines;   // billable, by contract
        std::map<std::int32_t, std::optional<db::Cell>> list_instalments;   // nullopt: the list has no row
    } reads;

    // Records a failure: the flag is set, and the first message is the one kept.
    void fail(std::string message);
    void tell(std::string text, std::string caption, rt::Icon icon) {
        notices.push_back({std::move(text), std::move(caption), icon});
    }
    bool failed() const { return Error != 0; }
    // A new run: the queues, the lists, the flag and the posted ids are emptied; Trans_Nro stays.
    void begin();
    // "Id_Trans IN (…)" over every posted id; "1=0" when none was posted.
    std::string generated_filter() const;
    // The posted ids joined by ",".
    std::string generated_list() const;
};

// The building side (build.h): the loading step builds the contract's vouchers into the queues,
// and the annulment annuls the earlier unpaid vouchers it found, both inside the run's open
// transaction; each answers non-zero only to stop the run.
std::uint8_t Cargar(Run& run);
std::uint8_t Cbtes_Anular(Run& run);

}  // namespace contracts::billing
