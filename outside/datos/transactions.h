#pragma once
// Saves that span tables: TRANS_ABRIR opens a transaction on the calling thread's connection
// (a nested open is a savepoint), TRANS_CERRAR commits or rolls back.
#include <cstdint>
#include <optional>
#include <string_view>

// 0 when the transaction (or savepoint) is open. A failure leaves its text in GLO:TRANSERROR and
// the runtime error state; GLO:TRANSERRORCODE is not touched.
int TRANS_ABRIR();

// Closes the innermost open transaction. error != 0 rolls back; error 0 commits; omitted, the
// code this thread last wrote into GLO:TRANSERRORCODE since its TRANS_ABRIR decides. A savepoint
// rolled back dooms the transaction around it: its close rolls back too. 0 only when committed;
// a rollback, a failed commit or no open transaction answer non-zero.
// `mode` is taken for the callers that pass it and changes nothing.
int TRANS_CERRAR(std::optional<std::uint8_t> error = std::nullopt, std::uint8_t mode = 0);

// A failing step of the open save: its code into GLO:TRANSERRORCODE, its text (cut to 1000
// characters) into GLO:TRANSERROR.
void TRANS_ERROR(std::uint8_t code, std::string_view text);
