#include "bindings/filesystem/DiskFileSystem.h"
#include "bindings/helper/HelperClient.h"
#include "bindings/helper/HelperListener.h"
#include "platform/json/JSON.h"

#include "bindings/helper/HelperSocket.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <latch>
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

/// A server on the helper's socket that asks for the request as the helper does and answers it with a
/// fixed text, or never takes the connection.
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
                (void)!::write(connection, &helpersocket::goAhead, 1);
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

    // Nothing registered is nothing to unregister, where no record could be written either.
    const HelperClient unwritable{
        {socket.string(), (temp / "missing/helpers.json").string(), "com.example.app.helper.plist", ::getuid()}};
    EXPECT_TRUE(unwritable.unregisterDaemon());
    EXPECT_FALSE(fs::exists(temp / "missing"));
    std::ofstream(temp / "helpers.json") << R"({"other.plist":1,"com.example.app.helper.plist":0})";
    ASSERT_TRUE(client.unregisterDaemon());
    EXPECT_EQ(testsupport::contentOf(temp / "helpers.json"), R"({"other.plist":1,"com.example.app.helper.plist":0})");
}

namespace {

/// A raw connection to a socket path; -1 when none could be made.
int connectTo(const fs::path& socket)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    struct sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

/// Reads a file descriptor to its end, or only its first byte, waiting at most `seconds` for each piece.
std::string readFrom(int fd, int seconds, bool firstByte = false)
{
    std::string text;
    char buffer[4096];
    struct pollfd entry {
        fd, POLLIN, 0
    };
    while (::poll(&entry, 1, seconds * 1000) > 0) {
        const auto got = ::read(fd, buffer, firstByte ? 1 : sizeof buffer);
        if (got <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(got));
        if (firstByte)
            break;
    }
    return text;
}

/// How a caller that is not the app poses as it.
enum class Pose {
    /// It sends its request as it is.
    itself,
    /// It connects, forks, and turns into the app, while its child writes the request on the
    /// connection; all of that before the helper accepts the connection.
    turnsIntoTheAppBeforeTheHelperLooks,
    /// The same while the helper serves, so the helper looks at any moment of it.
    turnsIntoTheAppWhileTheHelperServes,
};

/// The connecting process of a pose: it turns into `app` (with the connection still open) once its
/// child is under way; the child waits for that, writes the request, tells `sent`, and hands the
/// reply it reads to `replies`. Only system calls run after the fork.
pid_t turnIntoTheApp(const fs::path& socket, const std::string& app, const std::string& request, int sent, int replies)
{
    struct sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
    const std::string real = fs::canonical(app).string();
    const pid_t connector = ::fork();
    if (connector != 0)
        return connector;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        ::_exit(2);
    if (::fork() == 0) {
        char proc[64];
        std::snprintf(proc, sizeof proc, "/proc/%d/exe", static_cast<int>(::getppid()));
        char program[4096];
        for (int tries = 0; tries < 5000; ++tries) {
            const auto length = ::readlink(proc, program, sizeof program);
            if (length == static_cast<ssize_t>(real.size()) && std::memcmp(program, real.data(), real.size()) == 0)
                break;
            ::usleep(1000);
        }
        // A refused caller's helper may have closed the connection already.
        (void)!::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        ::shutdown(fd, SHUT_WR);
        (void)!::write(sent, "s", 1);
        char buffer[4096];
        ssize_t got;
        while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
            (void)!::write(replies, buffer, static_cast<std::size_t>(got));
        ::_exit(0);
    }
    ::execl(app.c_str(), "sleep", "5", static_cast<char*>(nullptr));
    ::_exit(3);
}

} // namespace

TEST_F(ChannelFixture, OnlyTheAppsOwnProcessIsServedHoweverACallerPosesAsIt)
{
    // The app is a program that never writes a request itself.
    const std::string theApp = "/bin/sleep";
    fs::create_directories(roots.trash().string());
    const ItemPath item = write("Caches/com.example.app.cache");
    const std::string request = platform::encodeJSON(trashing(item));
    const std::pair<Pose, int> cases[] = {
        {Pose::itself, 1},
        {Pose::turnsIntoTheAppBeforeTheHelperLooks, 10},
        {Pose::turnsIntoTheAppWhileTheHelperServes, 10},
    };
    for (const auto& [pose, rounds] : cases) {
        for (int round = 0; round < rounds; ++round) {
            SCOPED_TRACE(testing::Message() << "pose " << static_cast<int>(pose) << ", round " << round);
            auto opened = HelperListener::open({socket.string(), theApp, 5}, service());
            ASSERT_TRUE(opened) << opened.error();
            auto& listener = opened.value();
            if (pose == Pose::itself) {
                std::jthread serving([&](std::stop_token stop) { listener.serve(stop); });
                EXPECT_EQ(client.send(trashing(item), 5), (HelperReply{.refusal = HelperRefusal::callerRejected}));
                continue;
            }
            int sent[2], replies[2];
            ASSERT_EQ(::pipe2(sent, O_CLOEXEC), 0);
            ASSERT_EQ(::pipe2(replies, O_CLOEXEC), 0);
            std::jthread serving;
            if (pose == Pose::turnsIntoTheAppWhileTheHelperServes)
                serving = std::jthread([&](std::stop_token stop) { listener.serve(stop); });
            const pid_t connector = turnIntoTheApp(socket, theApp, request, sent[1], replies[1]);
            ::close(sent[1]);
            ::close(replies[1]);
            EXPECT_EQ(readFrom(sent[0], 10, true), "s");
            if (pose == Pose::turnsIntoTheAppBeforeTheHelperLooks) {
                EXPECT_TRUE(listener.serveOne(5));
            }
            // Asked for its request or not, it is refused.
            std::string reply = readFrom(replies[0], 10);
            if (reply.starts_with(helpersocket::goAhead))
                reply.erase(0, 1);
            EXPECT_EQ(reply, R"({"refusal":"callerRejected"})");
            ::kill(connector, SIGKILL);
            ::waitpid(connector, nullptr, 0);
            ::close(sent[0]);
            ::close(replies[0]);
        }
    }
    EXPECT_TRUE(fs::exists(item.string()));
}

TEST_F(ChannelFixture, SilentCallersHoldNobodyElse)
{
    const ServedHelper helper(socket, thisProgram(), service());
    std::vector<helpersocket::Socket> silent;
    for (int i = 0; i < 6; ++i) {
        silent.emplace_back(connectTo(socket));
        ASSERT_TRUE(silent.back().isOpen());
    }
    const auto start = Clock::now();
    EXPECT_EQ(client.send(versionRequest(), 5).version, "1");
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
}

TEST_F(ChannelFixture, TwoHundredCallersAtOnceAreAllAnswered)
{
    const ServedHelper helper(socket, thisProgram(), service());
    std::vector<HelperReply> replies(200);
    std::latch ready(static_cast<std::ptrdiff_t>(replies.size()));
    {
        std::vector<std::jthread> callers;
        for (auto& reply : replies)
            callers.emplace_back([&] {
                ready.arrive_and_wait();
                reply = client.send(versionRequest(), 20);
            });
    }
    for (const auto& reply : replies)
        EXPECT_EQ(reply, (HelperReply{.version = "1"}));
}

TEST_F(ChannelFixture, TheAppWaitsForRoomWhileTheHelpersBacklogIsFull)
{
    // A helper that takes one connection into its backlog and accepts none for a while.
    helpersocket::Socket listening(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    struct sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listening.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listening.get(), 0), 0);
    std::vector<HelperReply> replies(5);
    {
        std::vector<std::jthread> callers;
        for (auto& reply : replies)
            callers.emplace_back([&] { reply = client.send(versionRequest(), 10); });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        for (std::size_t answered = 0; answered < replies.size(); ++answered) {
            const helpersocket::Socket connection(::accept4(listening.get(), nullptr, nullptr, SOCK_CLOEXEC));
            ASSERT_TRUE(connection.isOpen());
            ASSERT_TRUE(helpersocket::writeAll(connection.get(), std::string(1, helpersocket::goAhead),
                                               helpersocket::deadlineAfter(5)));
            std::string request;
            ASSERT_EQ(helpersocket::readToEnd(connection.get(), request, helpersocket::deadlineAfter(5)),
                      helpersocket::ReadEnd::whole);
            ASSERT_TRUE(helpersocket::writeAll(connection.get(), R"({"version":"1"})", helpersocket::deadlineAfter(5)));
        }
    }
    for (const auto& reply : replies)
        EXPECT_EQ(reply, (HelperReply{.version = "1"}));
}

namespace {

/// Whether a process runs the program at `path` (the same file), waiting up to ten seconds for it to.
bool turnedInto(pid_t pid, const std::string& path)
{
    struct stat program {};
    if (::stat(path.c_str(), &program) != 0)
        return false;
    const std::string exe = "/proc/" + std::to_string(pid) + "/exe";
    for (int tries = 0; tries < 10'000; ++tries) {
        struct stat running {};
        if (::stat(exe.c_str(), &running) == 0 && running.st_dev == program.st_dev && running.st_ino == program.st_ino)
            return true;
        ::usleep(1000);
    }
    return false;
}

/// Callers in child processes, each connecting, writing what it is given, then turning into another
/// program (`sleep`, with the connection left open): this process holds each connection too, reads what
/// the helper answers on it, and kills the children when the value goes.
class Callers {
public:
    ~Callers()
    {
        for (const pid_t child : children_) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
    }

    /// The connection of a new caller that turns into `program` once it has written `request`; -1 when
    /// no connection could be made. Only system calls run after the fork.
    int add(const fs::path& socket, const std::string& program, const std::string& request = {})
    {
        struct sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
        helpersocket::Socket connection(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        const pid_t child = ::fork();
        if (child == 0) {
            if (::connect(connection.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
                ::_exit(2);
            if (!request.empty()) {
                (void)!::send(connection.get(), request.data(), request.size(), MSG_NOSIGNAL);
                ::shutdown(connection.get(), SHUT_WR);
            }
            ::execl(program.c_str(), "sleep", "30", static_cast<char*>(nullptr));
            ::_exit(3);
        }
        if (child < 0)
            return -1;
        children_.push_back(child);
        connections_.push_back(std::move(connection));
        return connections_.back().get();
    }

    /// Whether every caller runs `program` now.
    bool allTurnedInto(const std::string& program) const
    {
        return std::all_of(children_.begin(), children_.end(), [&](pid_t child) { return turnedInto(child, program); });
    }

    const std::vector<helpersocket::Socket>& connections() const { return connections_; }

private:
    std::vector<pid_t> children_;
    std::vector<helpersocket::Socket> connections_;
};

constexpr const char* rejected = R"({"refusal":"callerRejected"})";

} // namespace

TEST_F(ChannelFixture, ARequestWrittenBeforeTheCallerTurnedIntoTheAppIsRefusedHoweverLongItWaits)
{
    // The app is a program that never writes a request itself.
    const std::string theApp = "/bin/sleep";
    fs::create_directories(roots.trash().string());
    const ItemPath item = write("Caches/com.example.app.cache");
    const std::string request = platform::encodeJSON(trashing(item));
    // Callers running the app that stay silent hold the listener's threads, 32 of them, for their time to
    // write; the caller behind them waits long enough to have turned into the app when it is looked at.
    for (const int busy : {32, 40}) {
        for (int round = 0; round < 5; ++round) {
            SCOPED_TRACE(testing::Message() << busy << " busy, round " << round);
            auto opened = HelperListener::open(
                {.socket = socket.string(), .client = theApp, .timeout = 5, .readLimit = 0.5}, service());
            ASSERT_TRUE(opened) << opened.error();
            Callers callers;
            for (int i = 0; i < busy; ++i)
                ASSERT_GE(callers.add(socket, theApp), 0);
            ASSERT_TRUE(callers.allTurnedInto(theApp));
            std::jthread serving([&](std::stop_token stop) { opened.value().serve(stop); });
            const int caller = callers.add(socket, theApp, request);
            ASSERT_GE(caller, 0);
            ASSERT_TRUE(callers.allTurnedInto(theApp));
            EXPECT_EQ(readFrom(caller, 10), rejected);
            EXPECT_TRUE(fs::exists(item.string()));
        }
    }
}

TEST_F(ChannelFixture, CallersThatAreNotTheAppAreRefusedAtOnceAndHoldUpNoOne)
{
    // The listener's default time to write is 2 s, and its 32 threads are fewer than the callers.
    auto opened = HelperListener::open({.socket = socket.string(), .client = thisProgram(), .timeout = 5}, service());
    ASSERT_TRUE(opened) << opened.error();
    Callers wrong;
    for (int i = 0; i < 40; ++i)
        ASSERT_GE(wrong.add(socket, "/bin/sleep"), 0);
    ASSERT_TRUE(wrong.allTurnedInto("/bin/sleep"));
    std::jthread serving([&](std::stop_token stop) { opened.value().serve(stop); });

    // While the 40 stay connected, each request of the app is answered well within the time a wrong
    // caller would have to write.
    std::string took;
    for (int i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        EXPECT_EQ(client.send(versionRequest(), 1), (HelperReply{.version = "1"})) << "request " << i;
        const auto waited = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
        took += (took.empty() ? "" : " ") + std::to_string(waited.count());
    }
    RecordProperty("answerMicroseconds", took);
    for (const auto& connection : wrong.connections())
        EXPECT_EQ(readFrom(connection.get(), 5), rejected);
}
