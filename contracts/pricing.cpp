// Prices of contract lines come from the products subsystem's PRODUC:PRECIO, reached by its
// export so that contracts depend on nothing else of that subsystem.
#include <mutex>
#include <string>

#include "contracts/client_contracts_window.h"
#include "core/exports/exports.h"
#include "core/services/trace.h"
#include "outside/runtime/date_time.h"
#include "outside/runtime/message.h"

namespace contracts {

namespace {

const core::ExportEntry* price_export() {
    for (const core::ExportEntry* e : core::exports())
        if (core::procedure_of(e->e.name) == "PRODUC:PRECIO") return e;
    return nullptr;
}

}  // namespace

rt::Decimal product_price(std::string_view product, std::int32_t client, std::int32_t list, std::string_view currency) {
    static const core::ExportEntry* const entry = price_export();
    if (!entry) {
        static std::once_flag told;
        std::call_once(told, [] {
            rt::message("Procedimiento no disponible: PRODUC:PRECIO", "Atención", rt::Icon::Exclamation);
        });
        return rt::Decimal();
    }
    // (product, client, price list, 0, date, currency, second result by reference, price by reference)
    std::vector<rt::Value> args{rt::Value(std::string(product)), rt::Value(static_cast<long long>(client)),
                                rt::Value(static_cast<long long>(list)), rt::Value(0LL),
                                rt::Value(static_cast<long long>(rt::today())), rt::Value(std::string(currency)),
                                rt::Value(0.0), rt::Value(rt::Decimal())};
    const core::RunResult r = core::run_export(*entry, args);
    if (!r.ran()) {
        Dbg_Traza("PRODUC:PRECIO no se pudo ejecutar: " + r.error);
        return rt::Decimal();
    }
    return args[7].decimal().rounded(4);
}

}  // namespace contracts
