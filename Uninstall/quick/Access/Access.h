#pragma once

#include "TessaryKit/defaults/Defaults.h"
#include "TessaryUI/quick/Permissions/PermissionMonitorObject.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace uninstall::quick {

/// The run's one Full Disk Access state: the permission's monitor, whether the onboarding sheet is
/// wanted (`showStep`, decided once at launch) and whether the permission was lost since an earlier
/// run (`again`), with the sheet's and the banner's texts. Main thread only.
class Access : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application makes the one Full Disk Access state with its settings.")
    Q_PROPERTY(tessary::ui::quick::PermissionMonitorObject* monitor READ monitor CONSTANT)
    /// Only the launch makes it true; setting it true later does nothing.
    Q_PROPERTY(bool showStep READ showStep WRITE setShowStep NOTIFY showStepChanged)
    Q_PROPERTY(bool again READ again CONSTANT)
    Q_PROPERTY(QString productName READ productName CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString why READ why CONSTANT)
    Q_PROPERTY(QString without READ without CONSTANT)
    Q_PROPERTY(QString reopenTitle READ reopenTitle CONSTANT)
    Q_PROPERTY(QString reopenHelp READ reopenHelp CONSTANT)
    Q_PROPERTY(QString mainTitle READ mainTitle NOTIFY grantedChanged)
    Q_PROPERTY(bool mainProminent READ mainProminent NOTIFY grantedChanged)
    Q_PROPERTY(QString offLine READ offLine CONSTANT)
    Q_PROPERTY(QString turnOnTitle READ turnOnTitle CONSTANT)

public:
    /// The settings key that says the user has answered the sheet once.
    static constexpr const char* askedKey = "fda.asked";

    /// With `forced` the check answers it instead of probing; without, the permission's own probe decides.
    Access(std::shared_ptr<tessary::Defaults> defaults, std::optional<bool> forced, std::string productName,
           tessary::ui::quick::PermissionMonitorSetup setup = {}, QObject* parent = nullptr);
    /// The same with a check of the caller's; an empty one is the permission's own probe.
    Access(std::shared_ptr<tessary::Defaults> defaults, tessary::ui::PermissionMonitor::Check check,
           std::string productName, tessary::ui::quick::PermissionMonitorSetup setup = {}, QObject* parent = nullptr);
    ~Access() override;

    tessary::ui::quick::PermissionMonitorObject* monitor() const { return monitor_; }
    bool showStep() const { return showStep_; }
    void setShowStep(bool shown);
    bool again() const { return again_; }
    QString productName() const { return productName_; }
    QString title() const;
    QString why() const;
    QString without() const;
    QString reopenTitle() const;
    QString reopenHelp() const;
    QString mainTitle() const;
    bool mainProminent() const;
    QString offLine() const;
    QString turnOnTitle() const;

    /// Continue, Not Now and Escape: the answer is kept, the sheet closes, and `finished` tells the host.
    Q_INVOKABLE void finish();
    /// "Quit and Reopen": a new instance with this run's arguments, then this one asks to quit.
    Q_INVOKABLE void relaunch();
    std::function<void()> onRelaunch;

signals:
    void showStepChanged();
    void grantedChanged();
    void finished();

private:
    std::shared_ptr<tessary::Defaults> defaults_;
    tessary::ui::quick::PermissionMonitorObject* monitor_ = nullptr;
    bool showStep_ = false;
    bool again_ = false;
    QString productName_;
};

} // namespace uninstall::quick
