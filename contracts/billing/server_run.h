#pragma once
// Billing a contract through the server's stored procedure CPJ_Contrato_Facturar: the JSON text it
// takes and what its answer's first row says.
#include <cstdint>
#include <string>

#include "outside/runtime/date_time.h"

namespace contracts::billing {

// What the window hands the server: the members of the JSON text, all of them strings.
struct ServerRunRequest {
    rt::Date voucher_date = 0;
    std::int32_t contract = 0;
    rt::Date items_date = 0;
    rt::Date notes_from = 0, notes_to = 0;
    std::int32_t user = 0;
    bool rebill = false;
    bool include_zero = false;
    std::string voucher_type;
};

// {"Fecha":"20240610","Id_Contrato":"30",…} in the procedure's order, without blanks, every value
// a JSON string with what JSON must escape escaped. "Lote" is always empty and "Fecha_Venc"
// repeats "Fecha_QA".
std::string server_run_json(const ServerRunRequest& request);

// The request read back from that text (the stand-in's side); false when it is not one.
bool parse_server_run_json(const std::string& text, ServerRunRequest& request);

// The first row of the procedure's answer: column 1 the code (0 done), column 5 the transaction
// ids made, separated by commas, column 6 the error text.
struct ServerRunAnswer {
    std::int64_t code = 0;
    std::string ids;
    std::string error;
};

}  // namespace contracts::billing
