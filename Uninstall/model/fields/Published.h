#pragma once

#include "Uninstall/model/executor/Disposal.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace uninstall {

/// The model's published fields, in declaration order.
enum class Field : std::uint8_t {
#define FIELD(name) name,
#include "Uninstall/model/fields/Field.def"
#undef FIELD
};

/// Tells listeners which published field is about to be written, before every write, a write of an
/// equal value included. Main thread only, as the fields are.
class FieldHub {
public:
    using Listener = std::function<void(Field)>;

    /// Gives the number that `ignore` takes.
    std::size_t listen(Listener listener);
    void ignore(std::size_t listener);
    void willChange(Field field) const;

private:
    std::map<std::size_t, Listener> listeners_;
    std::size_t next_ = 0;
};

/// One published field: reads give the value, `set` tells the hub, stores the value and then runs the
/// field's write hook, if it has one, with the value it replaced. A field whose values grow with the
/// items has the values it replaces freed off the main thread.
template <typename T>
class Published {
public:
    using Hook = std::function<void(const T& old)>;

    Published(const FieldHub& hub, Field field, T initial) : hub_(hub), field_(field), value_(std::move(initial)) {}
    Published(const Published&) = delete;
    Published& operator=(const Published&) = delete;

    const T& operator()() const { return value_; }
    Field field() const { return field_; }

    void set(T value)
    {
        T old = replace(std::move(value));
        if (freesLater_)
            disposal::later(std::move(old));
    }
    /// Takes the value out, leaving `empty` in its place as `set` would: what the value holds is
    /// neither copied nor freed.
    T take(T empty = T()) { return replace(std::move(empty)); }
    /// Writes the value where it lies, as `set` would write what `write` makes of it: tells the hub,
    /// lets `write` change the value, then runs the hook with a copy of the value before. Without a hook
    /// nothing is copied, so a change of one part of a large value costs what that part does.
    template <typename Write>
    void change(Write&& write)
    {
        hub_.willChange(field_);
        if (!hook_) {
            std::forward<Write>(write)(value_);
            return;
        }
        const T old = value_;
        std::forward<Write>(write)(value_);
        hook_(old);
    }
    /// What follows every write of the field, by the model or by a view.
    void afterWrite(Hook hook) { hook_ = std::move(hook); }
    /// What follows every `set`, with the value set: a value replaced whole, not changed where it lies.
    void afterSet(std::function<void(const T& now)> replaced) { replaced_ = std::move(replaced); }
    /// From now on the values `set` replaces are freed on the disposal queue.
    void freeReplacedLater() { freesLater_ = true; }

private:
    /// Tells the hub, stores the value and runs the hooks; gives the value replaced.
    T replace(T value)
    {
        hub_.willChange(field_);
        T old = std::exchange(value_, std::move(value));
        if (hook_)
            hook_(old);
        if (replaced_)
            replaced_(value_);
        return old;
    }

    const FieldHub& hub_;
    Field field_;
    T value_;
    Hook hook_;
    std::function<void(const T&)> replaced_;
    bool freesLater_ = false;
};

} // namespace uninstall
