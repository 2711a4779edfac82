#pragma once
// The invoicing vouchers of one carrier, to mark for the state change.
#include <cstdint>

#include "outside/runtime/lazy.h"
#include "outside/runtime/window.h"

namespace resources {
extern const rt::Lazy<rt::WindowDecl> CBT3_TRANSPORTE_WINDOW;   // "Selección de Comprobantes por Transporte"
}  // namespace resources

// Marks, in tag set 300 by transaction id, vouchers of the carrier (a client id) whose type commits
// an invoice and that are not annulled, with the items of the highlighted one below them; "&Elegir"
// leaves the highlighted voucher in CBTES3's buffer with the answer 1.
void Cbtes3_PorTransporte_ElegirConTag(std::int32_t carrier = 0);
