#pragma once
// A dynamic value of the runtime (ANY): what fields, expressions and pictures pass around.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "outside/runtime/decimal.h"

namespace rt {

class Value {
public:
    Value() : v_(std::string{}) {}
    Value(int v) : v_(static_cast<std::int64_t>(v)) {}           // NOLINT
    Value(long v) : v_(static_cast<std::int64_t>(v)) {}          // NOLINT
    Value(long long v) : v_(static_cast<std::int64_t>(v)) {}     // NOLINT
    Value(double v) : v_(v) {}                                   // NOLINT
    Value(Decimal v) : v_(v) {}                                  // NOLINT
    Value(std::string v) : v_(std::move(v)) {}                   // NOLINT
    Value(std::string_view v) : v_(std::string(v)) {}            // NOLINT
    Value(const char* v) : v_(std::string(v)) {}                 // NOLINT

    bool is_text() const { return std::holds_alternative<std::string>(v_); }
    bool is_integer() const { return std::holds_alternative<std::int64_t>(v_); }
    bool is_real() const { return std::holds_alternative<double>(v_); }
    bool is_decimal() const { return std::holds_alternative<Decimal>(v_); }
    bool is_number() const { return !is_text(); }

    // Conversions as the runtime makes them: text that is not a number counts as 0.
    std::string text() const;
    std::int64_t integer() const;
    double real() const;
    Decimal decimal() const;
    bool truth() const;   // non-zero number, or text that is not blank

    const auto& raw() const { return v_; }

private:
    std::variant<std::int64_t, double, Decimal, std::string> v_;
};

// Runtime equality: numbers compare numerically, texts ignoring trailing blanks.
bool operator==(const Value& a, const Value& b);

}  // namespace rt
