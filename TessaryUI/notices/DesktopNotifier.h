#pragma once

#include "TessaryKit/notices/Notifier.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <map>
#include <string>

namespace tessary::ui {

/// The desktop's notifications over D-Bus (org.freedesktop.Notifications): a notice's title is the
/// summary, which servers show as plain text; its body the body; a click is the "default" action. A
/// notice posted again under its id replaces the one the server shows. Without a notification server
/// nothing is shown and nothing fails. The server's numbers are its own: when another server takes
/// its place, every number it gave is forgotten, and only clicks on numbers the present server gave
/// count. Main thread only.
class DesktopNotifier : public QObject, public Notifier {
    Q_OBJECT

public:
    /// Posts as `appName`, on the session bus unless another is given.
    explicit DesktopNotifier(QString appName, QDBusConnection bus = QDBusConnection::sessionBus());

    void post(const Notice& notice) override;
    void onClick(Click click) override;

private slots:
    void actionInvoked(uint id, const QString& action);
    void closed(uint id, uint reason);
    void ownerChanged();

private:
    QString appName_;
    QDBusConnection bus_;
    Click click_;
    // The server's number of each notice shown, by the notice's id, and what its click hands back.
    std::map<std::string, uint> shown_;
    std::map<uint, std::string> userInfo_;
    // Counts the servers seen: an answer of one that has gone meanwhile is dropped.
    unsigned server_ = 0;
};

} // namespace tessary::ui
