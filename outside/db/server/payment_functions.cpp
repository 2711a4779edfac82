// Stand-ins of the server's functions for payment means: the check digit of a card number (Luhn)
// and both check digits of a CBU (the central bank's weights), each answering 1 when the number
// is right and 0 when it is not (or is no number of that kind); and the card-number conversion
// CF_Cotiza, which the workstation computes on either database (its key is on no server).
#include <sqlite3.h>

#include <string>
#include <string_view>

#include "outside/db/connection.h"
#include "outside/db/server/number_cipher.h"
#include "outside/db/server/routines.h"

namespace {

bool all_digits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

bool luhn(std::string_view n) {
    if (n.size() < 2 || !all_digits(n)) return false;
    int sum = 0;
    bool twice = false;
    for (std::size_t i = n.size(); i-- > 0; twice = !twice) {
        int d = n[i] - '0';
        if (twice && (d *= 2) > 9) d -= 9;
        sum += d;
    }
    return sum % 10 == 0;
}

// The last digit of the block is the check digit of the ones before it under the weights.
bool cbu_block(std::string_view block, std::initializer_list<int> weights) {
    int sum = 0;
    std::size_t i = 0;
    for (int w : weights) sum += (block[i++] - '0') * w;
    return (10 - sum % 10) % 10 == block[i] - '0';
}

bool cbu(std::string_view n) {
    return n.size() == 22 && all_digits(n) && cbu_block(n.substr(0, 8), {7, 1, 3, 9, 7, 1, 3}) &&
           cbu_block(n.substr(8), {3, 9, 7, 1, 3, 9, 7, 1, 3, 9, 7, 1, 3});
}

template <bool (*Check)(std::string_view)>
void check_function(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    sqlite3_result_int(ctx, Check(std::string_view(text ? text : "")) ? 1 : 0);
}

void cf_cotiza(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    std::string error;
    const std::optional<std::string> out = db::server::convert_number(text ? text : "", error);
    if (!out) return sqlite3_result_error(ctx, ("CF_Cotiza: " + error).c_str(), -1);
    sqlite3_result_text(ctx, out->c_str(), static_cast<int>(out->size()), SQLITE_TRANSIENT);
}

[[maybe_unused]] const bool registered = db::server::add_function({"SF_Tar_Validar", 1, &check_function<luhn>}) &&
                                         db::server::add_function({"SF_Cbu_Validar", 1, &check_function<cbu>}) &&
                                         db::server::add_function({"CF_Cotiza", 1, &cf_cotiza});

// On a Firebird server "SELECT CF_Cotiza(?)" reads its argument from the server and this answers.
[[maybe_unused]] const bool registered_workstation = db::server::add_procedure(
    {"CF_Cotiza", {"CF_COTIZA"}, [](db::Connection&, const std::vector<db::Cell>& args) {
         if (args.empty() || args[0].is_null()) return db::server::ProcedureResult{db::Row{db::Cell()}};
         std::string error;
         const std::optional<std::string> out = db::server::convert_number(args[0].text(), error);
         if (!out) throw db::Error("CF_Cotiza: " + error);
         return db::server::ProcedureResult{db::Row{db::Cell(*out)}};
     }});

// The same checks on a Firebird server.
[[maybe_unused]] const bool registered_luhn_psql = db::server::add_psql_routine({"SF_TAR_VALIDAR", R"(
CREATE OR ALTER FUNCTION SF_TAR_VALIDAR (N VARCHAR(100)) RETURNS INTEGER AS
  DECLARE I INTEGER;
  DECLARE D INTEGER;
  DECLARE S INTEGER = 0;
  DECLARE TWICE INTEGER = 0;
BEGIN
  IF (N IS NULL) THEN RETURN NULL;
  I = CHAR_LENGTH(N);
  IF (I < 2) THEN RETURN 0;
  WHILE (I >= 1) DO
  BEGIN
    IF (SUBSTRING(N FROM I FOR 1) NOT BETWEEN '0' AND '9') THEN RETURN 0;
    D = CAST(SUBSTRING(N FROM I FOR 1) AS INTEGER);
    IF (TWICE = 1) THEN
    BEGIN
      D = D * 2;
      IF (D > 9) THEN D = D - 9;
    END
    S = S + D;
    TWICE = 1 - TWICE;
    I = I - 1;
  END
  RETURN IIF(MOD(S, 10) = 0, 1, 0);
END)"});

[[maybe_unused]] const bool registered_cbu_psql = db::server::add_psql_routine({"SF_CBU_VALIDAR", R"(
CREATE OR ALTER FUNCTION SF_CBU_VALIDAR (N VARCHAR(100)) RETURNS INTEGER AS
  DECLARE I INTEGER = 1;
  DECLARE W1 VARCHAR(7) = '7139713';
  DECLARE W2 VARCHAR(13) = '3971397139713';
  DECLARE S INTEGER = 0;
BEGIN
  IF (N IS NULL) THEN RETURN NULL;
  IF (CHAR_LENGTH(N) <> 22) THEN RETURN 0;
  WHILE (I <= 22) DO
  BEGIN
    IF (SUBSTRING(N FROM I FOR 1) NOT BETWEEN '0' AND '9') THEN RETURN 0;
    I = I + 1;
  END
  I = 1;
  WHILE (I <= 7) DO
  BEGIN
    S = S + CAST(SUBSTRING(N FROM I FOR 1) AS INTEGER) * CAST(SUBSTRING(W1 FROM I FOR 1) AS INTEGER);
    I = I + 1;
  END
  IF (MOD(10 - MOD(S, 10), 10) <> CAST(SUBSTRING(N FROM 8 FOR 1) AS INTEGER)) THEN RETURN 0;
  S = 0;
  I = 1;
  WHILE (I <= 13) DO
  BEGIN
    S = S + CAST(SUBSTRING(N FROM 8 + I FOR 1) AS INTEGER) * CAST(SUBSTRING(W2 FROM I FOR 1) AS INTEGER);
    I = I + 1;
  END
  RETURN IIF(MOD(10 - MOD(S, 10), 10) = CAST(SUBSTRING(N FROM 22 FOR 1) AS INTEGER), 1, 0);
END)"});

}  // namespace
