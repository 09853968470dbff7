/*
 * Picks the emptiness test at compile time by the type of the value. Types without a
 * specialization here use the general template and are never none, so a new handle type needs its
 * own. Only the outer layer counts: an optional holding a null pointer is not none.
 */
#pragma once
// Whether a value is "none": an empty pointer, handle, optional or function. Plain values never are.
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

template <typename T>
struct NoneValue {
    static bool Is(const T&) { return false; }
};
template <typename T>
struct NoneValue<T*> {
    static bool Is(T* const& v) { return v == nullptr; }
};
template <typename T>
struct NoneValue<std::shared_ptr<T>> {
    static bool Is(const std::shared_ptr<T>& v) { return !v; }
};
template <typename T>
struct NoneValue<std::unique_ptr<T>> {
    static bool Is(const std::unique_ptr<T>& v) { return !v; }
};
template <typename T>
struct NoneValue<std::optional<T>> {
    static bool Is(const std::optional<T>& v) { return !v.has_value(); }
};
template <typename F>
struct NoneValue<std::function<F>> {
    static bool Is(const std::function<F>& v) { return !v; }
};

template <typename T>
bool IsNone(const T& v) {
    // A const pointer type would otherwise miss the pointer specialization and fall to the general
    // one.
    return NoneValue<std::remove_cv_t<T>>::Is(v);
}
