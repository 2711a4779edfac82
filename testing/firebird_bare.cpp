/*
 * Attaches through the client API alone, packing the login into a parameter block and turning a
 * failure into an exception.
 */
#include "testing/firebird_bare.h"

#include <stdexcept>
#include <vector>

#include "testing/firebird_db.h"

namespace testing_firebird {

isc_db_handle attach(const db::Settings& s) {
    std::vector<char> dpb{isc_dpb_version1};
    for (auto [item, value] : {std::pair{char(isc_dpb_user_name), s.firebird_user},
                               std::pair{char(isc_dpb_password), s.firebird_password},
                               std::pair{char(isc_dpb_lc_ctype), std::string("UTF8")}}) {
        dpb.push_back(item);
        // An entry is its item byte, one length byte and the text without a terminator: UTF8 goes
        // in as the item, 4 and four letters.
        dpb.push_back(static_cast<char>(value.size()));
        dpb.insert(dpb.end(), value.begin(), value.end());
    }
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    if (isc_attach_database(status, 0, s.firebird_database.c_str(), &db, static_cast<short>(dpb.size()), dpb.data()))
        throw std::runtime_error("bare: " + status_text(status));
    return db;
}

}  // namespace testing_firebird
