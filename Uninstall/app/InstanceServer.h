#pragma once

#include "Uninstall/views/Intents/OpenRequest.h"
#include "platform/system/ProcessLock.h"

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace uninstall::app {

/// Keeps the application to one running copy per user and Mac: the copy that takes the lock beside a
/// local socket named from the user and the Mac folder listens on that socket; a later copy hands it
/// what it was asked to open and ends. A message is the items coded by `encodeOpenMessage` and one
/// byte 0xFF, which no UTF-8 holds, to end it; the copy that runs answers with the number of items it
/// took, 0 for a message too long or not UTF-8. A message without the end, from a copy that knows
/// none, is read when its copy hangs up and is not answered.
class InstanceServer : public QObject {
public:
    using Receiver = std::function<void(std::vector<std::string> items)>;

    /// The socket's name for the user `uid` and the Mac folder (empty for the live system).
    static QString socketName(unsigned uid, const std::string& macFolder);

    /// Hands one message of items to the copy listening under `name`: nothing when none listens within
    /// `milliseconds`, else the number of items it took, 0 when it hung up or did not answer within
    /// `answerMilliseconds` (it may be building its window still).
    static std::optional<std::size_t> handOver(const QString& name, const std::vector<std::string>& items,
                                               int milliseconds = 1000, int answerMilliseconds = 60000);

    /// The lock file beside the socket of `name`.
    static std::string lockFile(const QString& name);
    /// What a start found: the lock of the one copy, taken for it, or the copy that holds the lock,
    /// reached and handed the items it can carry; neither when the holder did not listen within the time
    /// given.
    struct Claim {
        std::optional<platform::process::ProcessLock> lock;
        /// A copy runs and was handed what could be carried.
        bool handedOver = false;
        /// The items no message could carry.
        std::vector<views::LeftItem> left;
        /// How many items handed over the running copy did not take.
        std::size_t notTaken = 0;
        /// Everything was handed over and taken.
        bool whole() const { return handedOver && left.empty() && notTaken == 0; }
    };
    /// Hands the items over to the copy listening under `name`, split into messages it reads, or takes
    /// the lock of `name` for this copy; while another copy holds the lock (it listens as soon as it
    /// does) tries again until `milliseconds` have passed, so that a holder that ends meanwhile leaves the
    /// lock to this one.
    static Claim claim(const QString& name, const std::vector<std::string>& items, int milliseconds = 10000);

    InstanceServer(Receiver receiver, QObject* parent = nullptr);
    /// Listens under `name`, replacing a socket file that no running copy listens on; false when it cannot.
    bool listen(const QString& name);
    /// Stops listening, so that a new copy may start.
    void close() { server_.close(); }

private:
    void accept();
    /// Gives the items of a message to the receiver; how many there were, 0 when it does not read.
    std::size_t take(std::string_view message);

    QLocalServer server_;
    Receiver receiver_;
};

} // namespace uninstall::app
