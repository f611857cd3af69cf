/*
 * Answers desktop notification calls over D-Bus without displaying anything. Qt hands calls on the
 * registered path to handleMessage, which records a Notify and replies with its number; click
 * sends a signal the other way. New numbers come from one counter, shared with showOthers().
 */
#include "testsupport/notices/NotificationServer.h"

#include <QDBusMessage>
#include <QList>
#include <QVariant>

namespace testsupport {

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");
const QString interfaceName = QStringLiteral("org.freedesktop.Notifications");

} // namespace

NotificationServer::NotificationServer(const QString& connection)
    : bus_(connection.isEmpty() ? QDBusConnection::sessionBus()
                                : QDBusConnection::connectToBus(QDBusConnection::SessionBus, connection))
{
    // The object goes up before the name is claimed, so a client that sees the name appear finds
    // something there to answer it.
    bus_.registerVirtualObject(objectPath, this);
    registered_ = bus_.registerService(service);
}

NotificationServer::~NotificationServer()
{
    // The connection can outlive this object, so the name is given back by hand for another server
    // to claim.
    bus_.unregisterService(service);
    bus_.unregisterObject(objectPath);
}

std::vector<QString> NotificationServer::summaries() const
{
    std::vector<QString> result;
    for (const Shown& notice : shown_)
        result.push_back(notice.summary);
    return result;
}

void NotificationServer::click(uint id, const QString& action)
{
    QDBusMessage signal = QDBusMessage::createSignal(objectPath, interfaceName, QStringLiteral("ActionInvoked"));
    // The number goes out as given, without a look in `shown_`, so one from showOthers() works
    // too.
    signal << id << action;
    bus_.send(signal);
}

QString NotificationServer::introspect(const QString&) const { return {}; }

bool NotificationServer::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    if (message.interface() != interfaceName)
        return false;
    if (message.member() == QStringLiteral("Notify") && message.arguments().size() == 8) {
        const QList<QVariant> arguments = message.arguments();
        const uint replaces = arguments[1].toUInt();
        // A replacement keeps its number and leaves the counter alone: three calls with `replaces`
        // 0, 1 and 0 on a fresh server get the ids 1, 1 and 2. Each call still adds an entry, so
        // `shown_` then holds three.
        const uint id = replaces != 0 ? replaces : ++last_;
        shown_.push_back({id, replaces, arguments[0].toString(), arguments[3].toString(), arguments[4].toString(),
                          arguments[5].toStringList()});
        connection.send(message.createReply(QVariant::fromValue(id)));
        return true;
    }
    if (message.member() == QStringLiteral("GetServerInformation")) {
        connection.send(message.createReply(
            {QStringLiteral("fake"), QStringLiteral("test"), QStringLiteral("1"), QStringLiteral("1.2")}));
        return true;
    }
    return false;
}

} // namespace testsupport
