#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QString>
#include <QStringList>

#include <vector>

namespace testsupport {

/// The desktop's notification server (org.freedesktop.Notifications) for the tests of code that posts
/// notices, on the session bus of the test's process, which runs on a private bus of its own
/// (dbus-run-session). It numbers the notices it is given from 1, as a freshly started server does,
/// keeps what each said, and sends a click on an action of one when asked. It answers on the thread
/// that serves the process's Qt events: a test spins the event loop while it waits.
///
///     testsupport::NotificationServer server;
///     ASSERT_TRUE(server.registered());
///     ... post a notice and spin until server.shown().size() == 1 ...
///     server.click(server.shown().front().id);
class NotificationServer : public QDBusVirtualObject {
public:
    struct Shown {
        uint id;
        /// The number of the notice this one replaces; 0 for a new one.
        uint replaces;
        QString appName;
        QString summary;
        QString body;
        QStringList actions;
    };

    /// On the process's session connection, or on a second connection of the given name: a server of
    /// another owner, as one started after the first ended.
    explicit NotificationServer(const QString& connection = {});
    ~NotificationServer() override;
    NotificationServer(const NotificationServer&) = delete;
    NotificationServer& operator=(const NotificationServer&) = delete;

    /// Whether it owns the service's name: false with no session bus, or when another server has it.
    bool registered() const { return registered_; }
    /// Every notice it was given, in order.
    const std::vector<Shown>& shown() const { return shown_; }
    /// The summaries of the notices it was given, in order.
    std::vector<QString> summaries() const;
    /// Numbers a notice of another program, which it shows too; its number.
    uint showOthers() { return ++last_; }
    /// A click on the notice of that number: its default action, or the action of that key.
    void click(uint id, const QString& action = QStringLiteral("default"));

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    QDBusConnection bus_;
    bool registered_ = false;
    uint last_ = 0;
    std::vector<Shown> shown_;
};

} // namespace testsupport
