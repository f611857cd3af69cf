#include "TessaryUI/notices/DesktopNotifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QStringList>
#include <QVariantMap>

namespace tessary::ui {

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");
// The server's own time before a notice goes.
constexpr int serverTimeout = -1;

} // namespace

DesktopNotifier::DesktopNotifier(QString appName, QDBusConnection bus)
    : appName_(std::move(appName)), bus_(std::move(bus))
{
    bus_.connect(service, path, interface, QStringLiteral("ActionInvoked"), this, SLOT(actionInvoked(uint, QString)));
    bus_.connect(service, path, interface, QStringLiteral("NotificationClosed"), this, SLOT(closed(uint, uint)));
    // A server that restarts numbers its notices from 1 again, and another program's notice may then
    // carry a number one of ours had.
    auto* watcher = new QDBusServiceWatcher(service, bus_, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &DesktopNotifier::ownerChanged);
}

void DesktopNotifier::ownerChanged()
{
    ++server_;
    shown_.clear();
    userInfo_.clear();
}

void DesktopNotifier::post(const Notice& notice)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Notify"));
    const auto replaced = shown_.find(notice.id);
    const uint replaces = replaced == shown_.end() ? 0 : replaced->second;
    const QString title = QString::fromStdString(notice.title);
    call << appName_ << replaces << QString() << title << QString::fromStdString(notice.body)
         << QStringList{QStringLiteral("default"), title} << QVariantMap() << serverTimeout;
    // Asked without waiting: a server that hangs must not hold the main thread.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, id = notice.id, userInfo = notice.userInfo, server = server_](QDBusPendingCallWatcher* finished) {
                const QDBusPendingReply<uint> reply = *finished;
                finished->deleteLater();
                if (reply.isError() || server != server_)
                    return;
                if (const auto old = shown_.find(id); old != shown_.end())
                    userInfo_.erase(old->second);
                shown_[id] = reply.value();
                userInfo_[reply.value()] = userInfo;
            });
}

void DesktopNotifier::onClick(Click click) { click_ = std::move(click); }

void DesktopNotifier::actionInvoked(uint id, const QString& action)
{
    // Every client hears every server's signal: only our own notices' clicks count.
    const auto found = userInfo_.find(id);
    if (action != QStringLiteral("default") || found == userInfo_.end() || !click_)
        return;
    const std::string userInfo = found->second;
    click_(userInfo);
}

void DesktopNotifier::closed(uint id, uint)
{
    // The click comes before the close; once closed the notice cannot be clicked.
    userInfo_.erase(id);
    std::erase_if(shown_, [id](const auto& entry) { return entry.second == id; });
}

} // namespace tessary::ui
