#pragma once

#include "Uninstall/model/executor/MainExecutor.h"

#include <QObject>
#include <QPointer>

namespace uninstall::quick {

/// The model's main queue on Qt's event loop: a posted job is a queued call on the thread of the
/// `owner` object (the application's), a timer a single-shot Qt timer started there. Jobs posted after
/// the owner is gone are dropped.
class QtMainExecutor final : public MainExecutor {
public:
    explicit QtMainExecutor(QObject* owner) : owner_(owner) {}

    void post(Job job) override;
    TimerToken after(double seconds, Job job) override;

private:
    QPointer<QObject> owner_;
};

} // namespace uninstall::quick
