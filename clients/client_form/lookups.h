#pragma once
// The client form's tables of look-ups: the numbered procedures of ThisWindow.Run, the look-up
// entries (run by the record-form family's engine) and the descriptions each reset fetches.
#include <string_view>
#include <utility>
#include <vector>

#include "reference/families/record_form.h"

namespace clients::client_form {

class ClientForm;

// A picker or form that ThisWindow.Run opens by number.
struct NumberedProcedure {
    int number;
    std::string_view name;
    void (*procedure)();
};
const std::vector<NumberedProcedure>& numbered_procedures();
const NumberedProcedure* numbered_procedure(int number);   // null for a number the form lacks

// The form's description for the family: window, table, opened tables and the look-up entries.
const reference::RecordFormDesc& client_form_desc();

// A description fetched on every reset: the key's fields take the form's values, then the row
// is fetched; when none matches the buffer is cleared, so no stale row stays behind.
struct ResetLookup {
    const datos::Key& key;
    std::vector<std::pair<std::string_view, std::string_view>> copies;   // form field, key field
};
const std::vector<ResetLookup>& reset_lookups();

// Runs the table in order (the reset's own look-ups, without the window manager's reset).
void fetch_descriptions(ClientForm& f);

}  // namespace clients::client_form
