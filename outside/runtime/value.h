#pragma once
// A dynamic value of the runtime (ANY): what fields, expressions and pictures pass around.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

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
    // The whole number toward zero; nullopt when it lies beyond 64 bits (or is no finite number).
    std::optional<std::int64_t> whole() const;
    double real() const;
    Decimal decimal() const;
    bool truth() const;   // non-zero number, or text that is not blank

    const auto& raw() const { return v_; }

private:
    std::variant<std::int64_t, double, Decimal, std::string> v_;
};

// v assigned to an integer of type T: a whole number keeps its low bits, as the runtime narrows a
// LONG into a SHORT; a REAL, DECIMAL or numeric text is cut toward zero and, when that does not
// fit T, refused (nullopt), never wrapped.
template <typename T>
std::optional<T> narrowed(const Value& v) {
    if (v.is_integer()) return static_cast<T>(v.integer());
    const auto whole = v.whole();
    if (!whole || !std::in_range<T>(*whole)) return std::nullopt;
    return static_cast<T>(*whole);
}

// Runtime equality: numbers compare numerically, texts ignoring trailing blanks.
bool operator==(const Value& a, const Value& b);

// The same kind and the same value written the same way (1.50 is not 1.5, "a" is not "A").
bool identical(const Value& a, const Value& b);
bool identical(const std::vector<Value>& a, const std::vector<Value>& b);

}  // namespace rt
