#pragma once

#include <functional>

namespace tessary::ui {

/// Whether a view can be seen, and word when that may have changed: a hidden view, a view with no
/// window, or one in a window that is hidden, minimised, closing, not exposed on screen or covered
/// whole by other windows, cannot be seen.
class WindowWatch {
public:
    virtual ~WindowWatch() = default;
    virtual bool canBeSeen() const = 0;
    /// `changed` is called, on the main thread and never from inside a call into the watch, after
    /// anything that may change the answer. It replaces the one given before; an empty one stops the
    /// calls.
    virtual void onChange(std::function<void()> changed) = 0;
};

/// A watch told by hand what the window does, for tests: each change calls back at once.
class ManualWindowWatch : public WindowWatch {
public:
    bool canBeSeen() const override { return seen_; }
    void onChange(std::function<void()> changed) override { changed_ = std::move(changed); }

    /// Calls back even when the answer stays the same, as a window's notifications do.
    void set(bool seen)
    {
        seen_ = seen;
        if (changed_)
            changed_();
    }
    bool watched() const { return static_cast<bool>(changed_); }

private:
    bool seen_ = false;
    std::function<void()> changed_;
};

} // namespace tessary::ui
