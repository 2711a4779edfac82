#pragma once
// The building of a billing run: the transaction rows and voucher headers, the earlier unpaid
// vouchers and their annulment, the items of every source with their amounts and discounts, and
// the rounding item. Each routine works on the run, does nothing once the run has failed,
// records a failure with Run::fail and answers non-zero only when the run must stop at once.
#include <cstdint>
#include <string_view>

#include "contracts/billing/run.h"
#include "outside/runtime/decimal.h"

namespace contracts::billing {

// A new local transaction in the transaction row buffer (appended when the voucher closes).
std::uint8_t Trans_Agregar(Run& run);
// The voucher header in the voucher row buffer (appended when the voucher closes).
std::uint8_t Cbtes_Agregar(Run& run);
// The client's earlier unpaid vouchers of the run's type inside the tolerance, into Q_CA (and the
// contracts that went beyond it into Q_Cont).
std::uint8_t Cbtes_Impagos_Buscar(Run& run);

// The items of the current contract into the open voucher (or one voucher each, per item).
std::uint8_t Cbtes_Items_Agregar(Run& run);
// The items of the contracts of the clients whose reference client is the contract's client.
std::uint8_t Cbtes_Items_Agregar_Cli_Ref(Run& run);
// Whether the product in run.product was billed already for the period: run.billed_already.
std::uint8_t Revisar_Item_Fac(Run& run);
// A new voucher for the next item, in per-item mode.
std::uint8_t Item_Cab(Run& run);
std::uint8_t Cbtes_Incluidos_Agregar(Run& run);

// The item in run.item added to the voucher totals in run.voucher by its VAT rate. An item whose
// rate is none of the voucher's three and not 0 is refused: it would lose its VAT.
std::uint8_t Calc_Importe(Run& run);
// The item's net amount added to the base of the percentage discount.
std::uint8_t Calc_Importe_A_Bonif(Run& run);
// The contract's discount items on the open voucher.
std::uint8_t Item_Desc_Porc(Run& run);
// The amount discount of the contract with the discount product (the end of the items).
std::uint8_t add_amount_discount(Run& run);
// The rounding item of the open voucher.
std::uint8_t Cbtes_Items_Agregar_Red(Run& run);

// The line-amount rule on run.item: a net price with VAT added when the rate is not 0, a final
// price rounded to the "Lote_Desc_Redon" step when it is.
void line_amounts(Run& run, rt::Decimal price, const rt::Decimal& quantity, const rt::Decimal& rate);
// The discount-item rule on run.item for a signed amount that includes VAT.
void discount_amounts(Run& run, const rt::Decimal& amount, const rt::Decimal& rate);
// A value rounded to the multiple of `step` nearest to it, halves away from zero; a step of 0
// leaves it as it is.
rt::Decimal round_to_step(const rt::Decimal& value, const rt::Decimal& step);
// The rounding step of the installation ("Lote_Desc_Redon"), 0 when unset.
rt::Decimal rounding_step();

}  // namespace contracts::billing

// A contract product's price split for the billing date by the server's function; the price
// itself (5 places) when the server cannot answer.
rt::Decimal CONTRATO_FRACCIONAR_PRECIO(std::int32_t contract, const rt::Decimal& price, rt::Date date);
