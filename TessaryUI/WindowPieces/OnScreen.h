#pragma once

#include "TessaryUI/LoopLayerView/WindowWatch.h"

#include <functional>
#include <memory>

namespace tessary::ui {

/// Tells whether a view's window is on screen, so that animated pieces can rest while it is not. It
/// starts from "not on screen" and reports only changes: a window that is shown reports true once, a
/// hidden one nothing until it shows. Reports come when the watch calls back, never from inside a call
/// into this object. Main thread only.
class OnScreen {
public:
    using Changed = std::function<void(bool onScreen)>;

    OnScreen(std::shared_ptr<WindowWatch> watch, Changed changed);
    ~OnScreen();
    OnScreen(const OnScreen&) = delete;
    OnScreen& operator=(const OnScreen&) = delete;

    /// The state last reported; false before the first report.
    bool last() const { return last_; }
    /// Replaces the callback; the state is not reported again.
    void setChanged(Changed changed) { changed_ = std::move(changed); }
    /// Reads the window again and reports a change.
    void evaluate();

private:
    std::shared_ptr<WindowWatch> watch_;
    Changed changed_;
    bool last_ = false;
};

} // namespace tessary::ui
