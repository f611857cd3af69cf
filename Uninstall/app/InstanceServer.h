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
/// what it was asked to open and ends. The copy listens under two names. Under the one the releases
/// before it listen on alone, a message is the items coded by `encodeOpenMessage`, read whole when its
/// copy hangs up, and not answered: a later start of an earlier release reaches this copy there, and a
/// start of this release reaches a running copy of an earlier one there. Under the other
/// (`answeringName`), a message ends with one byte 0xFF, which no UTF-8 holds, and the copy that runs
/// answers with the number of items it took, 0 for a message too long or not UTF-8.
class InstanceServer : public QObject {
public:
    using Receiver = std::function<void(std::vector<std::string> items)>;

    /// The socket's name for the user `uid` and the Mac folder (empty for the live system).
    static QString socketName(unsigned uid, const std::string& macFolder);
    /// The name beside `name` under which a copy of this release answers what it took.
    static QString answeringName(const QString& name);

    /// Hands one message of items to the copy listening under `name`: nothing when none listens within
    /// `milliseconds`, else the number of items it took, 0 when it hung up or did not answer within
    /// `answerMilliseconds` (it may be building its window still). A copy of an earlier release, which
    /// listens under `name` alone and answers nothing, is handed the message as it reads one, and takes
    /// all of it once this start hangs up.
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
    /// Listens under `name` and its answering name, replacing a socket file that no running copy listens
    /// on; false when it cannot listen under both.
    bool listen(const QString& name);
    /// Stops listening, so that a new copy may start.
    void close()
    {
        server_.close();
        answering_.close();
    }

private:
    static bool listenReplacing(QLocalServer& server, const QString& name);
    /// The message without an answer, as the releases before this one hand it over.
    static std::optional<std::size_t> handOverUnanswered(const QString& name, const std::vector<std::string>& items,
                                                         int milliseconds);
    void accept(QLocalServer& server);
    /// Gives the items of a message to the receiver; how many there were, 0 when it does not read.
    std::size_t take(std::string_view message);

    QLocalServer server_;
    QLocalServer answering_;
    Receiver receiver_;
};

} // namespace uninstall::app
