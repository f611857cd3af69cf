#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace uninstall::app {

/// Keeps the application to one running copy per user and Mac: the first copy listens on a local
/// socket named from the user and the Mac folder; a later copy hands it what it was asked to open and
/// ends. A message is the items coded by `encodeOpenMessage`; what is too long or no UTF-8 is dropped.
class InstanceServer : public QObject {
public:
    using Receiver = std::function<void(std::vector<std::string> items)>;

    /// The socket's name for the user `uid` and the Mac folder (empty for the live system).
    static QString socketName(unsigned uid, const std::string& macFolder);

    /// Hands the items to the copy listening under `name`; false when none answers within `milliseconds`.
    static bool handOver(const QString& name, const std::vector<std::string>& items, int milliseconds = 1000);

    InstanceServer(Receiver receiver, QObject* parent = nullptr);
    /// Listens under `name`, replacing a socket file that no running copy listens on; false when it cannot.
    bool listen(const QString& name);
    /// Stops listening, so that a new copy may start.
    void close() { server_.close(); }

private:
    void accept();

    QLocalServer server_;
    Receiver receiver_;
};

} // namespace uninstall::app
