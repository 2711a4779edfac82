#pragma once
// Process-wide values used from any thread without the caller locking: the last writer wins, and
// every read and write is still free of data races.
#include <atomic>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>

#include "outside/runtime/value.h"

namespace rt {

// A shared value that can also be read and set by its name ("GLO:MOTORDB") from scripts.
class NamedShared {
public:
    virtual ~NamedShared() = default;
    virtual Value get_value() const = 0;
    virtual void set_value(const Value& v) = 0;
    // Why set_value would not store v as it stands (a number out of the global's range, a text that
    // is not a number or not a date); empty when it would.
    virtual std::string refusal(const Value& v) const {
        (void)v;
        return {};
    }
};

// Why v is not a whole number from low to high; empty when it is.
std::string whole_number_refusal(const Value& v, long long low, long long high);
// Why v is not a finite number; empty when it is.
std::string number_refusal(const Value& v);

// Registry of named shared values; names compare without case.
void register_shared(std::string_view name, NamedShared* value);
NamedShared* find_shared(std::string_view name);
void for_each_shared(const std::function<void(const std::string&, NamedShared&)>& fn);

template <typename T>
class Shared final : public NamedShared {
    static constexpr bool kAtomic = std::is_arithmetic_v<T>;

public:
    explicit Shared(std::string_view name = {}, T init = T{}) : value_(init) {
        if (!name.empty()) register_shared(name, this);
    }
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;

    T get() const {
        if constexpr (kAtomic) {
            return value_.load(std::memory_order_relaxed);
        } else {
            std::lock_guard lock(mutex_);
            return value_;
        }
    }
    void set(T v) {
        if constexpr (kAtomic) {
            value_.store(v, std::memory_order_relaxed);
        } else {
            std::lock_guard lock(mutex_);
            value_ = std::move(v);
        }
    }
    operator T() const { return get(); }   // NOLINT: reads like the plain global it replaces
    Shared& operator=(T v) {
        set(std::move(v));
        return *this;
    }

    Value get_value() const override {
        if constexpr (std::is_same_v<T, bool>) return Value(get() ? 1 : 0);
        else if constexpr (std::is_floating_point_v<T>) return Value(static_cast<double>(get()));
        else if constexpr (std::is_integral_v<T>) return Value(static_cast<long long>(get()));
        else return Value(get());
    }
    std::string refusal(const Value& v) const override {
        if constexpr (std::is_same_v<T, bool>) {
            return whole_number_refusal(v, 0, 1);
        } else if constexpr (std::is_integral_v<T>) {
            constexpr auto high = std::numeric_limits<T>::max();
            constexpr long long kHigh = sizeof(T) < sizeof(long long) || std::is_signed_v<T>
                                            ? static_cast<long long>(high)
                                            : std::numeric_limits<long long>::max();
            return whole_number_refusal(v, static_cast<long long>(std::numeric_limits<T>::min()), kHigh);
        } else if constexpr (std::is_floating_point_v<T> || std::is_same_v<T, Decimal>) {
            return number_refusal(v);
        } else {
            return {};
        }
    }
    void set_value(const Value& v) override {
        if constexpr (std::is_same_v<T, bool>) set(v.truth());
        else if constexpr (std::is_floating_point_v<T>) set(static_cast<T>(v.real()));
        else if constexpr (std::is_integral_v<T>) {
            if (auto n = narrowed<T>(v)) set(*n);   // refusal() says why a number is not taken
        }
        else if constexpr (std::is_same_v<T, Decimal>) set(v.decimal());
        else set(T(v.text()));
    }

private:
    std::conditional_t<kAtomic, std::atomic<T>, T> value_;
    mutable std::conditional_t<kAtomic, char, std::mutex> mutex_{};
};

}  // namespace rt
