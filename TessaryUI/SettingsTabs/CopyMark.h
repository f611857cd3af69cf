#pragma once

#include "TessaryUI/LoopLayerView/Scheduler.h"

#include <functional>
#include <vector>

namespace tessary::ui {

/// The mark a Copy button shows once it copied: on at each press, off 1.5 seconds after a press; each
/// press times its own 1.5 seconds, and the first to run out clears the mark. The timers belong to the
/// mark: once it is gone none of them fires. Main thread only.
class CopyMark {
public:
    static constexpr double seconds = 1.5;

    /// `changed` is called whenever `shows` turns.
    CopyMark(Scheduler& scheduler, std::function<void()> changed);
    ~CopyMark();
    CopyMark(const CopyMark&) = delete;
    CopyMark& operator=(const CopyMark&) = delete;

    bool shows() const { return shows_; }
    /// The text was copied.
    void pressed();
    /// The symbol of the Copy button: "checkmark" while the mark shows, else "doc.on.doc".
    const char* symbol() const { return shows_ ? "checkmark" : "doc.on.doc"; }

private:
    void show(bool shows);

    Scheduler& scheduler_;
    std::function<void()> changed_;
    bool shows_ = false;
    std::vector<Scheduler::Token> timers_;
};

} // namespace tessary::ui
