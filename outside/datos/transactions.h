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

namespace datos {

// While one lives on the thread, a TRANS_ABRIR inside the open transaction joins it instead of
// opening a savepoint, and its TRANS_CERRAR with a failure dooms the transaction (as a savepoint's
// rollback does) without undoing anything yet. For a caller that closes the transaction with
// TRANS_CERRAR and stops at the first failure, so that the rollback of the whole takes everything
// with it: the savepoints would only cost the server round trips. Nested levels opened outside
// its life keep their savepoints.
class JoinedLevels {
public:
    JoinedLevels();
    ~JoinedLevels();
    JoinedLevels(const JoinedLevels&) = delete;
    JoinedLevels& operator=(const JoinedLevels&) = delete;
};

}  // namespace datos
