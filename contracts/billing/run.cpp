// The billing run's model: its options, its queues and its error flag.
#include "contracts/billing/run.h"

namespace contracts::billing {

RunOptions initial_options(const Contratos_Record& contract, rt::Date today, std::uint8_t refacturar,
                           std::string_view lote) {
    RunOptions o;
    const rt::Ymd now = rt::ymd_of(today);
    const rt::Date first = rt::date_of(now.year, now.month, 1);
    o.Id_Contrato = contract.ID_CONTRATO;
    o.Refacturar_Arg = refacturar;
    o.Lote = std::string(lote);
    o.FechaCbte = today;
    // With today 10 March, a contract starting 1 April gives 1 April, and one that started in
    // February gives 1 March.
    o.FechaItems = rt::Date(contract.FECHA_DESDE_D) > today ? rt::Date(contract.FECHA_DESDE_D) : first;
    o.RemFDesde = first;
    o.RemFHasta = rt::date_of(now.year, now.month, rt::days_in_month(now.year, now.month));
    o.Id_Tipo_Cbte2 = rt::clip(std::string_view(contract.ID_TIPO_CBTE));
    o.RefacturarContrato = refacturar != 0;
    return o;
}

void Run::fail(std::string message) {
    // If the first failure came without text, a later one may still supply the message.
    if (Error == 0 || TransError.empty()) TransError = std::move(message);
    Error = 1;
}

// Leaves the options, the closing steps and the progress target as they were.
void Run::begin() {
    Q_Trans.clear();
    Q_Cbtes.clear();
    Q_Cbtes_Items.clear();
    Q_CtaCte.clear();
    Q_Cbtes_Ctas_cont.clear();
    Q_CA.clear();
    Q_Cont.clear();
    Q_Rem.clear();
    Trans_Generadas.clear();
    Error = 0;
    TransError.clear();
    Posicion = 0;
    amount_discounted.clear();
    notices.clear();
    // Frees the cached rows, so pointers taken from them earlier are no longer valid.
    reads = {};
}

std::string Run::generated_list() const {
    std::string out;
    for (std::int32_t id : Trans_Generadas) {
        if (!out.empty()) out += ',';
        out += std::to_string(id);
    }
    return out;
}

std::string Run::generated_filter() const {
    // SQL rejects an empty IN list, so no ids become a condition that matches nothing; ids 7 and 9
    // give "Id_Trans IN (7,9)".
    return Trans_Generadas.empty() ? "1=0" : "Id_Trans IN (" + generated_list() + ")";
}

}  // namespace contracts::billing
