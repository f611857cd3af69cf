#include "Uninstall/app/InstanceServer.h"

#include "Uninstall/views/Intents/OpenRequest.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QPointer>
#include <QThread>

namespace uninstall::app {

QString InstanceServer::socketName(unsigned uid, const std::string& macFolder)
{
    // The folder can be longer than a socket name may be; its hash keeps two Macs apart.
    const QByteArray folder =
        QCryptographicHash::hash(QByteArray::fromStdString(macFolder), QCryptographicHash::Sha256).toHex().left(16);
    return QStringLiteral("uninstall-%1-%2").arg(uid).arg(QString::fromLatin1(folder));
}

bool InstanceServer::handOver(const QString& name, const std::vector<std::string>& items, int milliseconds)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(milliseconds))
        return false;
    const std::string message = views::encodeOpenMessage(items);
    socket.write(message.data(), static_cast<qint64>(message.size()));
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(milliseconds))
            return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(milliseconds);
    return true;
}

std::string InstanceServer::lockFile(const QString& name)
{
    return (QDir::tempPath() + QLatin1Char('/') + name + QStringLiteral(".lock")).toStdString();
}

InstanceServer::Claim InstanceServer::claim(const QString& name, const std::vector<std::string>& items,
                                            int milliseconds)
{
    const std::string file = lockFile(name);
    const QDeadlineTimer deadline(milliseconds);
    while (true) {
        // A copy that listens is the one copy, whether or not it holds the lock; one that holds the lock
        // may still be on its way to listening.
        if (handOver(name, items, 500))
            return {.lock = std::nullopt, .handedOver = true};
        if (auto lock = platform::process::ProcessLock::take(file))
            return {.lock = std::move(lock)};
        if (deadline.hasExpired())
            return {};
        QThread::msleep(50);
    }
}

InstanceServer::InstanceServer(Receiver receiver, QObject* parent) : QObject(parent), receiver_(std::move(receiver))
{
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &InstanceServer::accept);
}

bool InstanceServer::listen(const QString& name)
{
    if (server_.listen(name))
        return true;
    // A socket file left by a copy that died: nobody answers on it.
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(200))
        return false;
    QLocalServer::removeServer(name);
    return server_.listen(name);
}

void InstanceServer::accept()
{
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        auto* buffer = new QByteArray;
        connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer] {
            buffer->append(socket->readAll());
            // More than a message may hold is dropped at once, unread.
            if (static_cast<std::size_t>(buffer->size()) > views::longestOpenMessage) {
                buffer->clear();
                socket->abort();
            }
        });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket, buffer] {
            if (socket->isOpen())
                buffer->append(socket->readAll());
            if (auto items = views::decodeOpenMessage(std::string_view(buffer->constData(), buffer->size()));
                items && !items->empty())
                receiver_(std::move(*items));
            delete buffer;
            socket->deleteLater();
        });
    }
}

} // namespace uninstall::app
