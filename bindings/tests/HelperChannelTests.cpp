#include "bindings/filesystem/DiskFileSystem.h"
#include "bindings/helper/HelperClient.h"
#include "bindings/helper/HelperListener.h"
#include "platform/json/JSON.h"

#include "bindings/helper/HelperSocket.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <random>
#include <thread>

using namespace uninstall;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* app = "com.example.app";

std::string thisProgram() { return fs::read_symlink("/proc/self/exe").string(); }

HelperRequest versionRequest() { return {.verb = HelperVerb::version, .bundleID = app}; }

HelperReply failure(std::optional<std::string> detail = std::nullopt)
{
    return {.refusal = HelperRefusal::failed, .detail = std::move(detail)};
}

/// A helper's listener served by a child process until the value goes: the test is its caller.
class ServedHelper {
public:
    ServedHelper(const fs::path& socket, std::string client, HelperService service)
    {
        auto opened = HelperListener::open({socket.string(), std::move(client), 5}, std::move(service));
        if (!opened)
            throw std::runtime_error(opened.error());
        listener_.emplace(std::move(opened).value());
        pid_ = ::fork();
        if (pid_ == 0) {
            for (;;)
                listener_->serveOne(1);
        }
    }
    ~ServedHelper()
    {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }

private:
    std::optional<HelperListener> listener_;
    pid_t pid_ = -1;
};

/// A server on the helper's socket that answers every request with a fixed text, or never.
class CannedServer {
public:
    CannedServer(const fs::path& socket, std::optional<std::string> answer) : socket_(socket)
    {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        struct sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
        if (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd_, 4) != 0)
            throw std::runtime_error("cannot listen");
        if (answer) {
            thread_ = std::jthread([this, text = *answer] {
                const int connection = ::accept(fd_, nullptr, nullptr);
                if (connection < 0)
                    return;
                char buffer[4096];
                while (::read(connection, buffer, sizeof buffer) > 0) {
                }
                for (std::size_t done = 0; done < text.size();) {
                    const auto sent = ::send(connection, text.data() + done, text.size() - done, MSG_NOSIGNAL);
                    if (sent <= 0)
                        break;
                    done += static_cast<std::size_t>(sent);
                }
                ::close(connection);
            });
        }
    }
    ~CannedServer()
    {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
    }

private:
    fs::path socket_;
    int fd_ = -1;
    std::jthread thread_;
};

struct ChannelFixture : ::testing::Test {
    testsupport::TempFolder temp;
    fs::path socket = temp / "helper.socket";
    Roots roots = Roots::under(ItemPath(temp.string()));
    HelperClient client{
        {socket.string(), (temp / "helpers.json").string(), "com.example.app.helper.plist", ::getuid()}};

    HelperService service() const
    {
        return HelperService{
            HelperPolicy(roots, false),
            std::make_shared<DiskFileSystem>(),
            [](const std::string&, const std::vector<std::string>&) { return 0; },
            [home = roots.home](const ItemPath& item, std::uint32_t user) {
                return HelperService::trashFolderFor(item, user, home);
            },
        };
    }

    ItemPath write(std::string_view below) const
    {
        const ItemPath path = roots.localLibrary.appending(below);
        fs::create_directories(fs::path(path.string()).parent_path());
        std::ofstream(path.string()) << "data";
        return path;
    }

    static HelperRequest trashing(const ItemPath& path)
    {
        Match found;
        found.path = path;
        found.node = DiskFileSystem().node(path).value();
        return HelperRequest::trashing(found, app);
    }
};

} // namespace

TEST_F(ChannelFixture, ARequestCrossesToTheHelperProcessAndActsForTheConnectedUser)
{
    fs::create_directories(roots.trash().string());
    const ItemPath item = write("Caches/com.example.app.cache");
    const ServedHelper helper(socket, thisProgram(), service());

    EXPECT_EQ(client.send(versionRequest(), 5).version, "1");
    // The helper knows the caller only from the connection; the Trash it moves into is that user's.
    const auto reply = client.send(trashing(item), 5);
    ASSERT_TRUE(reply.succeeded()) << reply.detail.value_or("");
    EXPECT_EQ(reply.trashed, roots.trash().appending("com.example.app.cache").string());
    EXPECT_FALSE(fs::exists(item.string()));
    HelperRequest apple = versionRequest();
    apple.bundleID = "com.apple.finder";
    EXPECT_EQ(client.send(apple, 5), (HelperReply{.refusal = HelperRefusal::appleID}));
}

TEST_F(ChannelFixture, TheHelperRejectsACallerThatIsNotTheApp)
{
    fs::create_directories(roots.trash().string());
    const ItemPath item = write("Caches/com.example.app.cache");
    const ServedHelper helper(socket, "/bin/true", service());
    EXPECT_EQ(client.send(trashing(item), 5), (HelperReply{.refusal = HelperRefusal::callerRejected}));
    EXPECT_TRUE(fs::exists(item.string()));
}

TEST_F(ChannelFixture, TheAppSendsNothingToAHelperThatIsNotRoots)
{
    fs::create_directories(roots.trash().string());
    const ItemPath item = write("Caches/com.example.app.cache");
    const ServedHelper helper(socket, thisProgram(), service());
    auto setup = client.setup();
    setup.helperUser = ::getuid() + 1;
    EXPECT_EQ(HelperClient(setup).send(trashing(item), 5), failure("the helper does not run as root"));
    EXPECT_TRUE(fs::exists(item.string()));
    // The default is root.
    EXPECT_EQ(HelperClient::liveSetup().helperUser, 0u);
}

TEST_F(ChannelFixture, NoHelperOrASilentOneFailsWithinTheTimeOut)
{
    const auto start = Clock::now();
    const auto absent = client.send(versionRequest(), 2);
    EXPECT_EQ(absent.refusal, HelperRefusal::failed);
    EXPECT_TRUE(absent.detail.has_value());
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));

    const CannedServer silent(socket, std::nullopt);
    const auto waited = Clock::now();
    EXPECT_EQ(client.send(versionRequest(), 0.3), failure("no answer"));
    const auto took = Clock::now() - waited;
    EXPECT_GE(took, std::chrono::milliseconds(300));
    EXPECT_LT(took, std::chrono::seconds(2));
    // A time-out that is no time at all gives no time.
    for (const double none : {0.0, -5.0, std::nan("")})
        EXPECT_EQ(client.send(versionRequest(), none), failure("no answer")) << none;
}

TEST_F(ChannelFixture, RepliesAreTakenWhenTheyDecode)
{
    const std::pair<std::string, HelperReply> cases[] = {
        {"{}", HelperReply{}},
        {R"({"version":"1","extra":true})", HelperReply{.version = "1"}},
        {R"({"refusal":"noMatch"})", HelperReply{.refusal = HelperRefusal::noMatch}},
        {R"({"refusal":"refused"})", failure()},
        {R"({"size":"big"})", failure()},
        {"", failure()},
        {"not json", failure()},
        {"[]", failure()},
        {"{\"detail\":\"" + std::string(2 << 20, 'x') + "\"}", failure()},
    };
    for (const auto& [text, expected] : cases) {
        fs::remove(socket);
        const CannedServer canned(socket, text);
        EXPECT_EQ(client.send(versionRequest(), 5), expected) << text.substr(0, 40);
    }
}

TEST_F(ChannelFixture, TheListenerAnswersWhateverItIsSent)
{
    auto opened = HelperListener::open({socket.string(), thisProgram(), 5}, service());
    ASSERT_TRUE(opened) << opened.error();
    const auto& listener = opened.value();
    const helpersocket::Peer me{::getpid(), ::getuid()};
    EXPECT_EQ(listener.answer(platform::encodeJSON(versionRequest()), me).version, "1");
    EXPECT_EQ(listener.answer("{}", me), failure("not a request"));
    // A process that is not the app: here, one already gone.
    EXPECT_EQ(listener.answer(platform::encodeJSON(versionRequest()), {0x7fffffff, ::getuid()}).refusal,
              HelperRefusal::callerRejected);

    // Mangled requests are answered with a refusal, never more.
    const std::string valid = platform::encodeJSON(HelperRequest{.verb = HelperVerb::trash,
                                                                 .bundleID = app,
                                                                 .path = "/Library/Caches/x",
                                                                 .label = "l",
                                                                 .receipt = "r",
                                                                 .fileID = 1,
                                                                 .bytes = 2,
                                                                 .modified = 3.5});
    std::mt19937 random(20);
    for (int round = 0; round < 500; ++round) {
        std::string text = valid;
        for (int edits = 1 + static_cast<int>(random() % 4); edits > 0; --edits) {
            const auto at = random() % text.size();
            switch (random() % 3) {
            case 0:
                text[at] = static_cast<char>(random() % 256);
                break;
            case 1:
                text.erase(at, 1);
                break;
            default:
                text.insert(at, 1, "{}[]\":,0-.e"[random() % 11]);
            }
        }
        const auto reply = listener.answer(text, me);
        EXPECT_TRUE(reply.refusal.has_value()) << text;
    }
}

TEST_F(ChannelFixture, AListenerReplacesOnlyASocketLeftBehind)
{
    {
        const CannedServer left(socket, std::nullopt);
    }
    ASSERT_TRUE(fs::is_socket(socket));
    {
        auto opened = HelperListener::open({socket.string(), thisProgram(), 5}, service());
        EXPECT_TRUE(opened) << opened.error();
    }
    EXPECT_FALSE(fs::exists(socket));
    std::ofstream(socket) << "a file";
    EXPECT_FALSE(HelperListener::open({socket.string(), thisProgram(), 5}, service()));
    EXPECT_EQ(testsupport::contentOf(socket), "a file");
}

TEST_F(ChannelFixture, RegistrationIsReadFromTheSystemsRecord)
{
    EXPECT_EQ(client.status(), HelperClient::Status::off);
    // clang-format off
    const std::pair<int, HelperClient::Status> cases[] = {
        {0, HelperClient::Status::off},
        {1, HelperClient::Status::on},
        {2, HelperClient::Status::needsApproval},
        {3, HelperClient::Status::unavailable},
        {9, HelperClient::Status::unavailable},
    };
    // clang-format on
    for (const auto& [state, status] : cases) {
        std::ofstream(temp / "helpers.json") << R"({"other.plist":1,"com.example.app.helper.plist":)" << state << "}";
        EXPECT_EQ(client.status(), status) << state;
    }
    std::ofstream(temp / "helpers.json") << "garbage";
    EXPECT_EQ(client.status(), HelperClient::Status::unavailable);

    fs::remove(temp / "helpers.json");
    ASSERT_TRUE(client.registerDaemon());
    EXPECT_EQ(client.status(), HelperClient::Status::on);
    ASSERT_TRUE(client.unregisterDaemon());
    EXPECT_EQ(client.status(), HelperClient::Status::off);

    std::ofstream(temp / "helpers.json") << R"({"com.example.app.helper.plist":3})";
    EXPECT_FALSE(client.registerDaemon());
    EXPECT_EQ(client.status(), HelperClient::Status::unavailable);
}
