#pragma once

#include "platform/system/ProcessLock.h"

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace uninstall::app {

/// Keeps the application to one running copy per user and Mac: the copy that takes the lock beside a
/// local socket named from the user and the Mac folder listens on that socket; a later copy hands it
/// what it was asked to open and ends. A message is the items coded by `encodeOpenMessage`; what is
/// too long or no UTF-8 is dropped.
class InstanceServer : public QObject {
public:
    using Receiver = std::function<void(std::vector<std::string> items)>;

    /// The socket's name for the user `uid` and the Mac folder (empty for the live system).
    static QString socketName(unsigned uid, const std::string& macFolder);

    /// Hands the items to the copy listening under `name`; false when none answers within `milliseconds`.
    static bool handOver(const QString& name, const std::vector<std::string>& items, int milliseconds = 1000);

    /// The lock file beside the socket of `name`.
    static std::string lockFile(const QString& name);
    /// What a start found: the lock of the one copy, taken for it, or its items handed to the copy that
    /// holds the lock; neither when the holder did not answer within the time given.
    struct Claim {
        std::optional<platform::process::ProcessLock> lock;
        bool handedOver = false;
    };
    /// Hands the items over to the copy listening under `name`, or takes the lock of `name` for this
    /// copy; while another copy holds the lock (it listens as soon as it does) tries again until
    /// `milliseconds` have passed, so that a holder that ends meanwhile leaves the lock to this one.
    static Claim claim(const QString& name, const std::vector<std::string>& items, int milliseconds = 10000);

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
