#pragma once

#include "TessaryUI/LoopLayerView/Scheduler.h"
#include "TessaryUI/Permissions/PermissionMonitor.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace tessary::ui::quick {

class TimerScheduler;

/// Where a permission monitor for the views polls, hears and opens.
struct PermissionMonitorSetup {
    /// The table `open` goes through; none takes the live table when `open` is first pressed.
    std::optional<MacCalls> calls = std::nullopt;
    /// Where it polls, which must outlive the object; none polls on the application's event loop.
    Scheduler* scheduler = nullptr;
    PermissionMonitorOptions options;
};

/// A `PermissionMonitor` for the views: `granted`, notified only when it changes, `changed` with
/// `Landed` or `Lost` on each flip, and `refresh`, `open` and `checkLost`. The application makes it
/// with its check and its settings store; dropping it stops the poll and the notices at once.
class PermissionMonitorObject : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application makes the permission monitor with its check and its settings.")
    Q_PROPERTY(bool granted READ granted NOTIFY grantedChanged)
    /// The id of the permission watched ("fullDiskAccess").
    Q_PROPERTY(QString permission READ permission CONSTANT)

public:
    enum class Change { Landed, Lost };
    Q_ENUM(Change)

    PermissionMonitorObject(Permission permission, PermissionMonitor::Check check, std::shared_ptr<Defaults> memory,
                            PermissionMonitorSetup setup = {}, QObject* parent = nullptr);
    ~PermissionMonitorObject() override;

    bool granted() const { return monitor_->granted(); }
    QString permission() const { return QString::fromStdString(monitor_->permission().id); }
    PermissionMonitor& monitor() { return *monitor_; }

    /// Asks again now.
    Q_INVOKABLE void refresh() { monitor_->refresh(); }
    /// Opens the permission's page of System Settings.
    Q_INVOKABLE void open();
    /// True once when the permission was granted before and is missing now.
    Q_INVOKABLE bool checkLost() { return monitor_->checkLost(); }

signals:
    void grantedChanged();
    void changed(tessary::ui::quick::PermissionMonitorObject::Change change);

private:
    std::optional<MacCalls> calls_;
    // The scheduler outlives the monitor, which cancels its timers on it when it goes.
    std::unique_ptr<TimerScheduler> ownScheduler_;
    std::unique_ptr<PermissionMonitor> monitor_;
};

} // namespace tessary::ui::quick
