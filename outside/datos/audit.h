#pragma once
// The audit of windows: SEG:AUDITAR writes a row of SEG_AUDITORIA when a window opens and
// completes it when the window closes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Opening (empty id): inserts a row with the current user, this computer, the procedure, the
// title, the request and the time, and answers its new 20-character id. Closing (the id): stores
// the response and the time in that row and answers the same id. A failure leaves the runtime
// error state set and still answers the id, so that the closing call of a window whose opening
// row could not be written does nothing worse than fail again.
std::string SEG_AUDITAR(std::string_view id = {}, std::optional<std::string_view> procedure = std::nullopt,
                        std::optional<std::string_view> title = std::nullopt,
                        std::optional<std::uint8_t> request_or_response = std::nullopt);

namespace datos {
// A fresh audit id: 20 characters, unique within the process and in practice across processes.
std::string new_audit_id();
// The computer name the audit rows carry.
const std::string& computer_name();
}  // namespace datos
