#pragma once
// Declarations built on first use. A window resource, a family member's description or any other
// constant that only the procedure using it needs is a Lazy: constant data (the address of the
// function that builds it), so a process pays nothing at start-up for the ones it never reaches.
//
//   const rt::Lazy<rt::WindowDecl> ELEGIR_PAISES([] { return pickers::quick_window({
//       .label = "ELEGIR$PAISES",
//       …
//   }); });
//
// A Lazy converts to `const T&` wherever one is taken; `*` and `->` reach the built object too.
#include <atomic>
#include <cstddef>
#include <mutex>

namespace rt {

template <typename T>
class Lazy {
public:
    using Build = T (*)();
    constexpr explicit Lazy(Build build) : build_(build) {}
    Lazy(const Lazy&) = delete;
    Lazy& operator=(const Lazy&) = delete;

    // Built once, by the first thread to ask; the others wait for it.
    const T& get() const {
        if (const T* v = value_.load(std::memory_order_acquire)) return *v;
        std::call_once(once_, [this] { value_.store(new T(build_()), std::memory_order_release); });
        return *value_.load(std::memory_order_acquire);
    }
    operator const T&() const { return get(); }
    const T& operator*() const { return get(); }
    const T* operator->() const { return &get(); }

private:
    Build build_;
    mutable std::once_flag once_;
    // Lives as long as the process, as a global would, and is never destroyed: nothing of it runs
    // at exit either.
    mutable std::atomic<const T*> value_{nullptr};
};

// Where a description names a declaration: a plain object or a Lazy one, which is built only when
// the description is followed (`.window = &ELEGIR_PAISES`).
template <typename T>
class LazyPtr {
public:
    constexpr LazyPtr() = default;
    constexpr LazyPtr(std::nullptr_t) {}
    constexpr LazyPtr(const T* plain) : plain_(plain) {}
    constexpr LazyPtr(const Lazy<T>* lazy) : lazy_(lazy) {}

    const T* get() const { return lazy_ ? &lazy_->get() : plain_; }
    const T& operator*() const { return *get(); }
    const T* operator->() const { return get(); }
    explicit operator bool() const { return plain_ || lazy_; }

private:
    const T* plain_ = nullptr;
    const Lazy<T>* lazy_ = nullptr;
};

}  // namespace rt
