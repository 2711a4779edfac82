#pragma once
// Values bound to statements and read back from them.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "outside/runtime/date_time.h"
#include "outside/runtime/decimal.h"

namespace db {

struct Null {};
struct DateParam { rt::Date date = 0; };                      // bound as "YYYY-MM-DD", NULL for 0
struct DateTimeParam { rt::Date date = 0; rt::Time time = 0; }; // bound as "YYYY-MM-DD HH:MM:SS"
struct TimeParam { rt::Time time = 0; };                      // bound as "HH:MM:SS"
using Blob = std::vector<std::uint8_t>;

// A bound parameter: every value that enters a statement is one of these.
using Param = std::variant<Null, std::int64_t, double, std::string, rt::Decimal, DateParam,
                           DateTimeParam, TimeParam, Blob>;
using Params = std::vector<Param>;

// One column of a row read back.
class Cell {
public:
    Cell() = default;
    explicit Cell(std::int64_t v) : v_(v) {}
    explicit Cell(double v) : v_(v) {}
    explicit Cell(std::string v) : v_(std::move(v)) {}
    explicit Cell(Blob v) : v_(std::move(v)) {}

    bool is_null() const { return std::holds_alternative<Null>(v_); }
    // Text as the answer record keeps it: integers plain, reals without a trailing ".0", NULL empty.
    std::string text() const;
    std::int64_t integer() const;
    double real() const;
    rt::Decimal decimal(int scale) const;   // exact for text and integers, rounded for reals
    Blob blob() const;
    const auto& raw() const { return v_; }

private:
    std::variant<Null, std::int64_t, double, std::string, Blob> v_;
};

using Row = std::vector<Cell>;

// Text of a parameter for logs and transcripts: SQL literals ('text', 12.50, NULL, X'0A0B').
std::string param_text(const Param& p);
// "YYYY-MM-DD HH:MM:SS" as a date-time is bound (a time of 0 is midnight); the date must not be 0.
std::string datetime_param_text(const DateTimeParam& p);

}  // namespace db
