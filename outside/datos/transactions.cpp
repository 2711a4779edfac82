/*
 * Opens and closes nested transactions on the thread's connection and remembers, per thread,
 * whether an inner failure must sink the outer one. A nested level is either a real savepoint,
 * counted in the connection's depth, or a joined level, counted in t_joined alone. A close takes
 * joined levels first, so opens and closes must pair up on one thread. Exceptions become a
 * non-zero answer plus recorded error text, so callers have to check the result.
 */
#include "outside/datos/transactions.h"

#include <exception>
#include <string>

#include "outside/datos/globals.h"
#include "outside/datos/service_errors.h"
#include "outside/db/connection.h"
#include "outside/runtime/errors.h"
#include "outside/runtime/text.h"

namespace {

constexpr std::size_t kTransErrorChars = 1000;

// A savepoint rolled back inside the open transaction: nothing of the save may stay.
thread_local bool t_doomed = false;
// JoinedLevels alive on the thread, and the levels opened under them that joined the transaction.
thread_local int t_joining = 0;
thread_local int t_joined = 0;

void record_failure(std::string_view what, const std::exception& e) {
    datos::set_db_error(e, what);
    GLO.TRANSERROR = rt::fit_cstring(std::string(what) + ": " + e.what(), kTransErrorChars + 1);
}

}  // namespace

int TRANS_ABRIR() {
    try {
        db::Connection& c = db::thread_connection();
        const bool outermost = c.transaction_depth() == 0;
        if (!outermost && t_joining > 0) {
            ++t_joined;
            return 0;
        }
        c.begin();
        if (outermost) {
            // Done for the outermost open alone: a nested open that cleared these would hide a
            // failure already noted in the enclosing save.
            datos::TransErrorCode::reset_thread_code();
            t_doomed = false;
            t_joined = 0;
        }
        return 0;
    } catch (const std::exception& e) {
        record_failure("could not begin the transaction", e);
        return 1;
    }
}

int TRANS_CERRAR(std::optional<std::uint8_t> error, std::uint8_t /*mode*/) {
    try {
        db::Connection& c = db::thread_connection();
        const int depth = c.transaction_depth();
        // A joined level has no savepoint of its own, so its close leaves a failure in t_doomed
        // and the transaction stays open.
        if (t_joined > 0 && depth > 0) {
            --t_joined;
            const bool failed = error ? *error != 0 : datos::TransErrorCode::thread_code() != 0;
            if (failed) t_doomed = true;
            return failed ? 1 : 0;
        }
        if (depth == 0) {
            rt::set_error(rt::kFileSystemError, {}, "TRANS_CERRAR: no transaction is open");
            return 1;
        }
        bool roll_back = error ? *error != 0 : datos::TransErrorCode::thread_code() != 0;
        // A nested close with error 5 at depth 2 sets t_doomed, so the close at depth 1 rolls back
        // and returns 1 even when given error 0.
        if (depth == 1 && t_doomed) roll_back = true;
        if (roll_back) {
            c.rollback();
            if (depth > 1) t_doomed = true;
            else t_doomed = false;
            return 1;
        }
        try {
            c.commit();
        } catch (const std::exception& e) {
            record_failure("could not commit the transaction", e);
            // Whatever the driver left open of this level goes: a failed commit is a failed save.
            try {
                // The depth taken before the commit tells whether this level is still open; if it
                // is gone, a rollback would hit the enclosing level.
                if (c.transaction_depth() >= depth) c.rollback();
            } catch (const std::exception&) {
            }
            if (depth > 1) t_doomed = true;
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        record_failure("could not close the transaction", e);
        return 1;
    }
}

void TRANS_ERROR(std::uint8_t code, std::string_view text) {
    GLO.TRANSERROR = rt::fit_cstring(text, kTransErrorChars + 1);
    GLO.TRANSERRORCODE = code;
}

namespace datos {

JoinedLevels::JoinedLevels() { ++t_joining; }
JoinedLevels::~JoinedLevels() { --t_joining; }

}  // namespace datos
