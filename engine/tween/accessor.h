#pragma once
// Type-erased property accessors for tweens, without a heap allocation for the usual case.
//
// A getter or setter that is trivially copyable and at most k_inlineCallableBytes bytes (a
// lambda capturing a pointer or two, a plain function pointer) is copied into inline storage
// next to a thunk that calls it. Anything bigger (or with a non-trivial copy, such as a lambda
// holding a std::string) is moved into a heap box owned by the tween; that is one allocation
// per such tween, so engine shortcuts keep their captures small.

#include <concepts>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace hex::detail {

inline constexpr std::size_t k_inlineCallableBytes = 16;

struct InlineStorage {
    alignas(8) std::byte bytes[k_inlineCallableBytes];
};

// Heap home of a callable that does not fit inline.
struct CallableBox {
    virtual ~CallableBox() = default;
};
template <class F>
struct CallableBoxOf final : CallableBox {
    explicit CallableBoxOf(F&& f) : fn(std::move(f)) {}
    F fn;
};

// `value` points at a T of the tween's value type.
using SetThunk = void (*)(InlineStorage& ctx, const void* value);
// Writes a T of the tween's value type to `out`.
using GetThunk = void (*)(InlineStorage& ctx, void* out);
// For float and vector values: sets a + b * e, read as T from the value slots. It saves the
// frame loop the switch on the kind and the trip of the value through memory.
using ApplyThunk = void (*)(InlineStorage& ctx, const glm::vec4& a, const glm::vec4& b, float e);

template <class F>
inline constexpr bool k_fitsInline = sizeof(F) <= k_inlineCallableBytes && alignof(F) <= 8 &&
                                     std::is_trivially_copyable_v<F> && std::is_trivially_destructible_v<F>;

// A packed accessor: the thunk, its inline context and, for boxed callables, the owner.
template <class Thunk>
struct ErasedAccessor {
    Thunk fn = nullptr;
    InlineStorage ctx{};
    std::unique_ptr<CallableBox> box;
    ApplyThunk apply = nullptr;  // setters of float and vector values only
};
using ErasedSetter = ErasedAccessor<SetThunk>;
using ErasedGetter = ErasedAccessor<GetThunk>;

template <class F>
F& InlineCallable(InlineStorage& ctx) {
    return *std::launder(reinterpret_cast<F*>(ctx.bytes));
}
template <class F>
F& BoxedCallable(InlineStorage& ctx) {
    CallableBoxOf<F>* box;
    static_assert(sizeof(box) <= k_inlineCallableBytes);
    std::memcpy(&box, ctx.bytes, sizeof(box));
    return box->fn;
}

// Stores `f` inline when it fits, otherwise in a box, with the thunk that reaches it there.
template <class Thunk, class F, Thunk InlineThunk, Thunk BoxedThunk>
ErasedAccessor<Thunk> Pack(F&& f) {
    using Fn = std::decay_t<F>;
    ErasedAccessor<Thunk> out;
    if constexpr (k_fitsInline<Fn>) {
        std::construct_at(reinterpret_cast<Fn*>(out.ctx.bytes), std::forward<F>(f));
        out.fn = InlineThunk;
    } else {
        auto box = std::make_unique<CallableBoxOf<Fn>>(Fn(std::forward<F>(f)));
        CallableBoxOf<Fn>* raw = box.get();
        std::memcpy(out.ctx.bytes, &raw, sizeof(raw));
        out.box = std::move(box);
        out.fn = BoxedThunk;
    }
    return out;
}

template <class T, class Fn, bool Boxed>
void SetVia(InlineStorage& ctx, const void* value) {
    if constexpr (Boxed) {
        BoxedCallable<Fn>(ctx)(*static_cast<const T*>(value));
    } else {
        InlineCallable<Fn>(ctx)(*static_cast<const T*>(value));
    }
}
template <class T, class Fn, bool Boxed>
void GetVia(InlineStorage& ctx, void* out) {
    if constexpr (Boxed) {
        *static_cast<T*>(out) = static_cast<T>(BoxedCallable<Fn>(ctx)());
    } else {
        *static_cast<T*>(out) = static_cast<T>(InlineCallable<Fn>(ctx)());
    }
}

template <class T>
T FromSlot(const glm::vec4& v) {
    if constexpr (std::same_as<T, float>) {
        return v.x;
    } else {
        return T(v);
    }
}

template <class T, class Fn, bool Boxed>
void ApplyVia(InlineStorage& ctx, const glm::vec4& a, const glm::vec4& b, float e) {
    const T value = FromSlot<T>(a) + FromSlot<T>(b) * e;
    if constexpr (Boxed) {
        BoxedCallable<Fn>(ctx)(value);
    } else {
        InlineCallable<Fn>(ctx)(value);
    }
}

template <class T>
inline constexpr bool k_linearValue = std::same_as<T, float> || std::same_as<T, glm::vec2> ||
                                      std::same_as<T, glm::vec3> || std::same_as<T, glm::vec4>;

template <class T, class F>
    requires std::invocable<std::decay_t<F>&, const T&>
ErasedSetter MakeSetter(F&& f) {
    using Fn = std::decay_t<F>;
    ErasedSetter s = Pack<SetThunk, F, &SetVia<T, Fn, false>, &SetVia<T, Fn, true>>(std::forward<F>(f));
    if constexpr (k_linearValue<T>) s.apply = s.box ? &ApplyVia<T, Fn, true> : &ApplyVia<T, Fn, false>;
    return s;
}

template <class T, class F>
    requires std::convertible_to<std::invoke_result_t<std::decay_t<F>&>, T>
ErasedGetter MakeGetter(F&& f) {
    using Fn = std::decay_t<F>;
    return Pack<GetThunk, F, &GetVia<T, Fn, false>, &GetVia<T, Fn, true>>(std::forward<F>(f));
}

}  // namespace hex::detail
