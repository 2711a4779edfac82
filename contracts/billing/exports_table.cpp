// Exports of the billing run.
#include <array>

#include "contracts/billing/build.h"
#include "core/exports/exports.h"

namespace {

// CONTRATO:FRACCIONAR_PRECIO@Fldbd: the contract, the price and the date (a day number) in, the
// split price out.
std::optional<rt::Value> fraccionar_precio(std::vector<rt::Value>& args) {
    const auto arg = [&](std::size_t i) { return i < args.size() ? args[i] : rt::Value(); };
    return rt::Value(CONTRATO_FRACCIONAR_PRECIO(static_cast<std::int32_t>(arg(0).integer()), arg(1).decimal(),
                                                static_cast<rt::Date>(arg(2).integer())));
}

[[maybe_unused]] const core::ExportTable registered([] { return std::array{
    core::register_export({"CONTRATO:FRACCIONAR_PRECIO@Fldbd", fraccionar_precio, "contracts"}),
}; });

}  // namespace
