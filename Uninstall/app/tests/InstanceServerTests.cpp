// A later start and a running copy of the release before this one, each way round: the earlier release's
// side speaks as it did, its running copy reading a message when its start hangs up and answering
// nothing, its later start sending the message and hanging up.
#include "Uninstall/app/InstanceServer.h"
#include "Uninstall/app/tests/EventLoop.h"
#include "Uninstall/views/Intents/OpenRequest.h"
#include "testsupport/TempFolder.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// The running copy of the earlier release: a message is whatever came before its start hung up, taken
// only when it is UTF-8 and whole items.
class EarlierReleaseCopy {
public:
    explicit EarlierReleaseCopy(const QString& name)
    {
        server_.setSocketOptions(QLocalServer::UserAccessOption);
        QObject::connect(&server_, &QLocalServer::newConnection, [this] { accept(); });
        listening_ = server_.listen(name);
    }

    bool listening() const { return listening_; }
    const std::vector<std::vector<std::string>>& received() const { return received_; }

private:
    void accept()
    {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer] {
                buffer->append(socket->readAll());
                if (static_cast<std::size_t>(buffer->size()) > uninstall::views::longestOpenMessage) {
                    buffer->clear();
                    socket->abort();
                }
            });
            QObject::connect(socket, &QLocalSocket::disconnected, socket, [this, socket, buffer] {
                if (socket->isOpen())
                    buffer->append(socket->readAll());
                if (auto items =
                        uninstall::views::decodeOpenMessage(std::string_view(buffer->constData(), buffer->size()));
                    items && !items->empty())
                    received_.push_back(std::move(*items));
                socket->deleteLater();
            });
        }
    }

    QLocalServer server_;
    bool listening_ = false;
    std::vector<std::vector<std::string>> received_;
};

// A later start of the earlier release: it sends its message and hangs up, waiting for nothing more.
bool earlierReleaseHandOver(const QString& name, const std::vector<std::string>& items)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(1000))
        return false;
    const std::string message = uninstall::views::encodeOpenMessage(items);
    socket.write(message.data(), static_cast<qint64>(message.size()));
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(1000))
            return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(1000);
    return true;
}

// Runs `start` on a thread of its own, as a later start's process would, while this one serves events.
template <typename Start>
void whileServing(Start start)
{
    std::atomic<bool> done{false};
    std::thread later([&] {
        start();
        done = true;
    });
    EXPECT_TRUE(app_tests::spinUntil([&] { return done.load(); }, 90000));
    later.join();
}

} // namespace

TEST(InstanceServer, ALaterStartHandsARunningCopyOfTheEarlierReleaseItsItemsAtOnce)
{
    app_tests::application();
    const testsupport::TempFolder mac;
    const QString name = uninstall::app::InstanceServer::socketName(1000, mac.string());
    EarlierReleaseCopy running(name);
    ASSERT_TRUE(running.listening());

    // A link, a notice's click, a shortcut: each a later start of its own.
    const std::vector<std::vector<std::string>> starts = {
        {"harrowly-uninstall://app?path=/Applications/Foo.app"},
        {"harrowly-uninstall://leftovers?path=/Users/fixture/.Trash/Bar.app"},
        {"--uninstall-named", "Quill"},
    };
    for (const auto& items : starts) {
        uninstall::app::InstanceServer::Claim claim;
        QElapsedTimer clock;
        clock.start();
        whileServing([&] { claim = uninstall::app::InstanceServer::claim(name, items); });
        EXPECT_LT(clock.elapsed(), 5000) << items.front();
        EXPECT_TRUE(claim.handedOver) << items.front();
        EXPECT_TRUE(claim.whole()) << items.front();
        EXPECT_FALSE(claim.lock) << items.front();
        const std::size_t count = static_cast<std::size_t>(&items - starts.data()) + 1;
        ASSERT_TRUE(app_tests::spinUntil([&] { return running.received().size() == count; }, 5000)) << items.front();
        EXPECT_EQ(running.received().back(), items);
    }
    EXPECT_EQ(running.received().size(), starts.size()) << "each taken once";
}

TEST(InstanceServer, ARunningCopyTakesWhatALaterStartOfTheEarlierReleaseHandsIt)
{
    app_tests::application();
    const testsupport::TempFolder mac;
    const QString name = uninstall::app::InstanceServer::socketName(1000, mac.string());
    std::vector<std::vector<std::string>> received;
    uninstall::app::InstanceServer server(
        [&](std::vector<std::string> items) { received.push_back(std::move(items)); });
    ASSERT_TRUE(server.listen(name));

    const std::vector<std::string> items{"/Applications/Foo.app", "harrowly-uninstall://app?id=com.example.foo"};
    bool handed = false;
    QElapsedTimer clock;
    clock.start();
    whileServing([&] { handed = earlierReleaseHandOver(name, items); });
    EXPECT_TRUE(handed);
    ASSERT_TRUE(app_tests::spinUntil([&] { return !received.empty(); }, 5000));
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(received, std::vector<std::vector<std::string>>{items});

    // A later start of this release is answered what the copy took.
    std::optional<std::size_t> taken;
    whileServing([&] { taken = uninstall::app::InstanceServer::handOver(name, {"/Applications/Bar.app"}); });
    EXPECT_EQ(taken, 1u);
    EXPECT_EQ(received.back(), std::vector<std::string>{"/Applications/Bar.app"});

    // Once it stops listening, neither start reaches it.
    server.close();
    EXPECT_EQ(uninstall::app::InstanceServer::handOver(name, items, 200), std::nullopt);
    EXPECT_FALSE(earlierReleaseHandOver(name, items));
}
