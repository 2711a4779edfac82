#pragma once
// Contrato:Facturar: the window that bills one contract now, in the program or through the
// server's stored procedure as the installation says.
#include <cstdint>
#include <string_view>

// The contract to bill, a byte the window ignores, the first value of "Refacturar Contrato" and a
// batch text (written into the vouchers; a run with one closes the window after success).
void Contrato_Facturar(std::int32_t contract, std::uint8_t ignored, std::uint8_t rebill, std::string_view batch);
