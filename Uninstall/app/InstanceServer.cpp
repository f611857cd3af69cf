#include "Uninstall/app/InstanceServer.h"

#include "Uninstall/views/Intents/OpenRequest.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <charconv>
#include <memory>

namespace uninstall::app {

namespace {

// Ends a message: no UTF-8 holds the byte, so the copy that runs knows a message whole where it sees it.
constexpr char messageEnd = '\xff';

} // namespace

QString InstanceServer::socketName(unsigned uid, const std::string& macFolder)
{
    // The folder can be longer than a socket name may be; its hash keeps two Macs apart.
    const QByteArray folder =
        QCryptographicHash::hash(QByteArray::fromStdString(macFolder), QCryptographicHash::Sha256).toHex().left(16);
    return QStringLiteral("uninstall-%1-%2").arg(uid).arg(QString::fromLatin1(folder));
}

QString InstanceServer::answeringName(const QString& name) { return name + QStringLiteral("-answers"); }

std::optional<std::size_t> InstanceServer::handOverUnanswered(const QString& name,
                                                              const std::vector<std::string>& items, int milliseconds)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(milliseconds))
        return std::nullopt;
    const std::string message = views::encodeOpenMessage(items);
    socket.write(message.data(), static_cast<qint64>(message.size()));
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(milliseconds))
            return 0;
    // Hanging up ends the message: the copy reads it then, whole, and says nothing back.
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(milliseconds);
    return items.size();
}

std::optional<std::size_t> InstanceServer::handOver(const QString& name, const std::vector<std::string>& items,
                                                    int milliseconds, int answerMilliseconds)
{
    QLocalSocket socket;
    // A copy of an earlier release has no answering name: the attempt fails at once, and the message
    // goes to it as it reads one.
    socket.connectToServer(answeringName(name));
    if (!socket.waitForConnected(milliseconds))
        return handOverUnanswered(name, items, milliseconds);
    const std::string message = views::encodeOpenMessage(items) + messageEnd;
    socket.write(message.data(), static_cast<qint64>(message.size()));
    const QDeadlineTimer deadline(answerMilliseconds);
    const auto remaining = [&] { return static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0)); };
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(remaining()))
            return 0;
    QByteArray answer;
    while (true) {
        answer += socket.readAll();
        if (answer.contains('\n') || deadline.hasExpired() || !socket.waitForReadyRead(remaining()))
            break;
    }
    answer += socket.readAll();
    socket.disconnectFromServer();
    const auto end = answer.indexOf('\n');
    std::size_t taken = 0;
    if (end < 0 || std::from_chars(answer.constData(), answer.constData() + end, taken).ptr != answer.constData() + end)
        return 0;
    return std::min(taken, items.size());
}

std::string InstanceServer::lockFile(const QString& name)
{
    return (QDir::tempPath() + QLatin1Char('/') + name + QStringLiteral(".lock")).toStdString();
}

InstanceServer::Claim InstanceServer::claim(const QString& name, const std::vector<std::string>& items,
                                            int milliseconds)
{
    const std::string file = lockFile(name);
    const views::OpenMessages carried = views::openMessages(items);
    const QDeadlineTimer deadline(milliseconds);
    while (true) {
        // A copy that listens is the one copy, whether or not it holds the lock; one that holds the lock
        // may still be on its way to listening. The first message asks; once it is answered the others
        // follow, each after the one before was taken, so that they are opened in order.
        if (const auto taken = handOver(name, carried.messages.front(), 500)) {
            Claim claim;
            claim.handedOver = true;
            claim.left = carried.left;
            claim.notTaken = carried.messages.front().size() - *taken;
            for (std::size_t index = 1; index < carried.messages.size(); ++index)
                claim.notTaken += carried.messages[index].size() - handOver(name, carried.messages[index]).value_or(0);
            return claim;
        }
        if (auto lock = platform::process::ProcessLock::take(file)) {
            Claim claim;
            claim.lock = std::move(lock);
            return claim;
        }
        if (deadline.hasExpired())
            return {};
        QThread::msleep(50);
    }
}

InstanceServer::InstanceServer(Receiver receiver, QObject* parent) : QObject(parent), receiver_(std::move(receiver))
{
    for (QLocalServer* server : {&server_, &answering_}) {
        server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(server, &QLocalServer::newConnection, this, [this, server] { accept(*server); });
    }
}

bool InstanceServer::listenReplacing(QLocalServer& server, const QString& name)
{
    if (server.listen(name))
        return true;
    // A socket file left by a copy that died: nobody answers on it.
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(200))
        return false;
    QLocalServer::removeServer(name);
    return server.listen(name);
}

bool InstanceServer::listen(const QString& name)
{
    // The answering name first: a later start that finds it listens there, and one that comes before
    // reaches this copy under the other name all the same.
    if (!listenReplacing(answering_, answeringName(name)))
        return false;
    if (listenReplacing(server_, name))
        return true;
    answering_.close();
    return false;
}

std::size_t InstanceServer::take(std::string_view message)
{
    auto items = views::decodeOpenMessage(message);
    if (!items)
        return 0;
    const std::size_t count = items->size();
    if (count > 0)
        receiver_(std::move(*items));
    return count;
}

void InstanceServer::accept(QLocalServer& server)
{
    struct Incoming {
        QByteArray bytes;
        bool done = false;
    };
    while (QLocalSocket* socket = server.nextPendingConnection()) {
        const auto incoming = std::make_shared<Incoming>();
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket, incoming] {
            if (incoming->done)
                return;
            incoming->bytes.append(socket->readAll());
            // More than a message may hold is dropped at once, unread: the later start hears nothing.
            if (static_cast<std::size_t>(incoming->bytes.size()) > views::longestOpenMessage + 1) {
                incoming->done = true;
                incoming->bytes.clear();
                socket->abort();
                return;
            }
            if (incoming->bytes.isEmpty() || incoming->bytes.back() != messageEnd)
                return;
            incoming->done = true;
            const std::size_t taken = take(std::string_view(incoming->bytes.constData(), incoming->bytes.size() - 1));
            incoming->bytes.clear();
            socket->write(QByteArray::number(static_cast<qulonglong>(taken)) + '\n');
            socket->disconnectFromServer();
        });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket, incoming] {
            // A later start that knows no end of message hangs up after it: what it sent is whole.
            if (!incoming->done) {
                incoming->done = true;
                if (socket->isOpen())
                    incoming->bytes.append(socket->readAll());
                (void)take(std::string_view(incoming->bytes.constData(), incoming->bytes.size()));
            }
            socket->deleteLater();
        });
    }
}

} // namespace uninstall::app
