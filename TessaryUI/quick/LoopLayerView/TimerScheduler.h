#pragma once

#include "TessaryUI/LoopLayerView/Scheduler.h"

#include <QObject>

#include <map>

QT_BEGIN_NAMESPACE
class QTimer;
QT_END_NAMESPACE

namespace tessary::ui::quick {

/// One-shot timers on the application's event loop, each a precise `QTimer` that also fires while a
/// menu or a dialog runs its own loop. Destroying the scheduler cancels what is pending.
class TimerScheduler : public QObject, public Scheduler {
    Q_OBJECT

public:
    explicit TimerScheduler(QObject* parent = nullptr);
    ~TimerScheduler() override;

    Token after(double seconds, std::function<void()> fire) override;
    void cancel(Token token) override;
    std::size_t pending() const { return timers_.size(); }

private:
    Token next_ = 0;
    std::map<Token, QTimer*> timers_;
};

} // namespace tessary::ui::quick
