/*
 * Runs Downloads and UpdateFetch against a LocalServer in the same process, with made-up host
 * names routed to its port. A test first registers an answer per path, then makes the request,
 * then checks up to three things: the result, the requests the server saw and the items left in
 * the temporary folder. An empty request list shows that an address was refused before anything
 * was sent. Downloads reports errors as URL codes or file errors, while UpdateFetch gives either
 * the body or nothing. Several tests measure elapsed time, so their stalls and limits are chosen
 * to lie well apart.
 */
#include "bindings/network/Downloads.h"
#include "bindings/network/TestNetwork.h"
#include "bindings/network/Transfer.h"
#include "bindings/network/UpdateFetch.h"

#include "testsupport/LocalServer.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace uninstall;
using namespace std::chrono_literals;
using testsupport::LocalServer;
using Answer = LocalServer::Answer;
using platform::URLError;

namespace {

// Throws on a bad address, which ends the calling test at once instead of letting it go on with an
// empty optional.
platform::URL url(const std::string& text)
{
    auto parsed = platform::URL::parse(text);
    if (!parsed)
        throw std::runtime_error("not a URL: " + text);
    return *parsed;
}

// Reads in binary so that the bytes compare exactly. A file that cannot be opened reads as an
// empty string, so compare with non-empty text when the file must exist.
std::string fileText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// The error's URL code; 0 for success or an error of another kind.
int urlCode(const platform::Result<void, UpdateDoor::Error>& result)
{
    if (result)
        return 0;
    // The error is a variant, and a file error in it also gives 0. A test that expects success
    // therefore has to check the result or the file as well.
    const auto* error = std::get_if<URLError>(&result.error());
    return error ? error->code : 0;
}

// Joins host and target as each request carried them, in order of arrival, for example
// "example.test/case". The spelling of the host is kept, so a test can see upper case in it.
std::vector<std::string> targets(const LocalServer& server)
{
    std::vector<std::string> result;
    for (const auto& request : server.requests())
        result.push_back(request.host + request.target);
    return result;
}

/// An https server reached as example.test, other.test and a sub-domain of example.test.
class Network : public testing::Test {
protected:
    LocalServer server;
    // Must stay below the server, whose port it reads while being built. Members are destroyed in
    // reverse order, so the routes go before the server they point to.
    network::TestNetwork::Scope routes{{.authorityPEM = LocalServer::authorityPEM(),
                                        .hosts = {"example.test", "other.test", "sub.example.test"},
                                        .port = server.port()}};
    // Declared before the destination, which takes its path from this folder.
    testsupport::TempFolder folder;
    ItemPath destination{(folder / "a.zip").string()};

    /// Every item the folder holds: a failed download leaves none, not even a hidden part.
    std::vector<std::string> leftIn() const
    {
        // The directory iterator returns dot files too, and in no fixed order, so sort the names
        // before comparing more than one.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            names.push_back(entry.path().filename().string());
        return names;
    }
};

} // namespace

TEST_F(Network, AllowsOnlySecureAddressesAndTheLocalHostForFixtures)
{
    const Downloads secure(false, 30, false), local(true, 30, false), testHost(false, 30, true);
    struct Case {
        const char* address;
        bool secure, local, testHost;
    };
    // clang-format off
    const Case cases[] = {
        {"https://example.com/a.zip", true, true, false},
        {"http://example.com/a.zip", false, false, false},
        {"http://127.0.0.1:8080/a.zip", false, true, true},
        {"https://127.0.0.1/a.zip", true, true, true},
        {"http://localhost:8080/a.zip", false, false, false},
        {"https:///a.zip", false, false, false},
        {"ftp://127.0.0.1/a.zip", false, false, false},
        {"HTTPS://example.com/a.zip", false, false, false},
    };
    // clang-format on
    for (const auto& item : cases) {
        EXPECT_EQ(secure.allows(url(item.address)), item.secure) << item.address;
        EXPECT_EQ(local.allows(url(item.address)), item.local) << item.address;
        EXPECT_EQ(testHost.allows(url(item.address)), item.testHost) << item.address;
    }
    // An absent address is refused as well, even with the fixture flag set.
    EXPECT_FALSE(local.allows(std::nullopt));
}

// Asks for the same file with and without the fixture flag, so the flag alone decides between
// refusal and success.
TEST_F(Network, APlainLocalAddressIsFetchedOnlyForFixtures)
{
    LocalServer plain(LocalServer::http);
    plain.answer("/a.zip", Answer::ok("zip"));
    const auto address = url(plain.url("/a.zip"));

    EXPECT_EQ(urlCode(Downloads(false, 30, false).get(address, destination, 100, {})),
              URLError::appTransportSecurityRequiresSecureConnection);
    // The flag covers the numeric address, not the name localhost, although the request has the
    // same port and path.
    EXPECT_EQ(urlCode(Downloads(true, 30, false).get(url(plain.url("/a.zip", "localhost")), destination, 100, {})),
              URLError::appTransportSecurityRequiresSecureConnection);
    // Both refusals came before any request was sent, so the check cannot be moved to a point
    // after connecting.
    EXPECT_TRUE(plain.requests().empty());
    EXPECT_TRUE(leftIn().empty());

    ASSERT_TRUE(Downloads(true, 30, false).get(address, destination, 100, {}));
    EXPECT_EQ(fileText(destination.string()), "zip");
}

// The limit is inclusive: a body of 1,000 bytes fails under a limit of 999 and passes under 1,000.
TEST_F(Network, TakesExactlyTheLimit)
{
    server.answer("/a.zip", Answer::ok(std::string(1000, 'z')));
    const Downloads downloads(false, 30, false);
    // Going over the limit gives the same code as a stop asked for by the caller, so the code
    // alone does not tell the two apart.
    EXPECT_EQ(urlCode(downloads.get(url("https://example.test/a.zip"), destination, 999, {})), URLError::cancelled);
    EXPECT_TRUE(leftIn().empty());
    std::vector<double> fractions;
    ASSERT_TRUE(
        downloads.get(url("https://example.test/a.zip"), destination, 1000, [&](double f) { fractions.push_back(f); }));
    EXPECT_EQ(fileText(destination.string()), std::string(1000, 'z'));
    ASSERT_FALSE(fractions.empty());
    // The server announced the length, so the last fraction is 1,000 / 1,000 whatever the limit
    // is.
    EXPECT_DOUBLE_EQ(fractions.back(), 1.0);
    // Progress may repeat a value but must not go backwards.
    EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
}

TEST_F(Network, AShortBodyLosesTheConnectionAndLeavesNothing)
{
    // The header promises 1,000 bytes and the connection delivers 900. The missing 100 must make
    // this a failure, or a truncated archive would pass for a whole one.
    server.answer("/a.zip", {.body = std::string(900, 'z'), .announced = 1000});
    EXPECT_EQ(urlCode(Downloads(false, 30, false).get(url("https://example.test/a.zip"), destination, 5000, {})),
              URLError::networkConnectionLost);
    EXPECT_TRUE(leftIn().empty());
}

// With no announced length the total is unknown, so the limit stands in for it.
TEST_F(Network, WithoutAnAnnouncedLengthProgressIsAShareOfTheLimit)
{
    server.answer("/a.zip", {.body = std::string(500, 'z'), .unannounced = true});
    std::vector<double> fractions;
    ASSERT_TRUE(Downloads(false, 30, false).get(url("https://example.test/a.zip"), destination, 2000, [&](double f) {
        fractions.push_back(f);
    }));
    ASSERT_FALSE(fractions.empty());
    // 500 bytes of a limit of 2,000 give 0.25. A download can thus succeed without ever reporting
    // 1.0, and callers must take the end from the result, not from the progress.
    EXPECT_DOUBLE_EQ(fractions.back(), 0.25);
}

TEST_F(Network, AnswersOtherThan200AndGarbageFailWithNothingLeft)
{
    server.answer("/missing.zip", Answer::empty(404));
    server.answer("/garbage.zip", {.raw = "this is not HTTP at all\r\n\r\n"});
    const Downloads downloads(false, 30, false);
    // A 404 has no code of its own here; it is reported as a lost connection.
    EXPECT_EQ(urlCode(downloads.get(url("https://example.test/missing.zip"), destination, 5000, {})),
              URLError::networkConnectionLost);
    const auto garbage = downloads.get(url("https://example.test/garbage.zip"), destination, 5000, {});
    // Only the failure is pinned down, not its code.
    EXPECT_FALSE(garbage);
    EXPECT_TRUE(leftIn().empty());
}

// Each redirect target has to pass the same address rule as the first address. A move to another
// host is fine as long as it stays on https.
TEST_F(Network, FollowsRedirectsOnlyToAllowedAddresses)
{
    LocalServer plain(LocalServer::http);
    plain.answer("/a.zip", Answer::ok("plain"));
    server.answer("/to-plain", Answer::redirect("http://example.test:" + std::to_string(plain.port()) + "/a.zip"));
    server.answer("/to-other", {.status = 302, .headers = {"Location: https://other.test/a.zip", "Set-Cookie: id=1"}});
    server.answer("/a.zip", Answer::ok("secure"));
    const Downloads downloads(false, 30, false);

    EXPECT_EQ(urlCode(downloads.get(url("https://example.test/to-plain"), destination, 100, {})),
              URLError::networkConnectionLost);
    // The plain server saw no request, so the target was judged before it was contacted.
    EXPECT_TRUE(plain.requests().empty());
    EXPECT_TRUE(leftIn().empty());

    ASSERT_TRUE(downloads.get(url("https://example.test/to-other"), destination, 100, {}));
    EXPECT_EQ(fileText(destination.string()), "secure");
    const auto requests = server.requests();
    // One request for the refused redirect, then two for the one that was followed. Index 2 is
    // therefore the second hop of the second download.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2].host, "other.test");
    EXPECT_EQ(requests[2].headers.at("user-agent"), "Uninstall update");
    // The redirect answer set a cookie, and the request that follows must not carry one.
    EXPECT_FALSE(requests[2].headers.contains("cookie"));
}

TEST_F(Network, ARedirectLoopEnds)
{
    server.answer("/loop", Answer::redirect("https://example.test/loop"));
    EXPECT_EQ(urlCode(Downloads(false, 30, false).get(url("https://example.test/loop"), destination, 100, {})),
              URLError::httpTooManyRedirects);
    // The first request is not a redirect, so a limit of n redirects lets n + 1 requests reach the
    // server.
    EXPECT_EQ(server.requests().size(), std::size_t(network::Transfer::maxRedirects + 1));
}

// Three threads share one const Downloads, so get must keep no unguarded state between calls.
TEST_F(Network, RunsSeveralDownloadsAtOnce)
{
    const Downloads downloads(false, 30, false);
    std::vector<std::jthread> threads;
    // An array of bool gives each thread its own element to write. A vector of bool packs its
    // values into shared bits, and the threads would race.
    std::array<bool, 3> done{};
    for (int i = 0; i < 3; ++i) {
        // The name starts with a slash for the server; substr(1) drops it for the file, so
        // "/app0.zip" is saved as "app0.zip".
        const std::string name = "/app" + std::to_string(i) + ".zip";
        server.answer(name, Answer::ok(std::string(200'000, char('a' + i))));
        // The index and name are copied because both change or end while the thread runs. The rest
        // is captured by reference and has to outlive the join below.
        threads.emplace_back([&, i, name] {
            done[std::size_t(i)] = downloads
                                       .get(url("https://example.test" + name),
                                            ItemPath((folder / name.substr(1)).string()), 1'000'000, {})
                                       .ok();
        });
    }
    // Destroying a jthread joins it, so all results are written before they are read.
    threads.clear();
    EXPECT_EQ(done, (std::array<bool, 3>{true, true, true}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(fileText(folder / ("app" + std::to_string(i) + ".zip")), std::string(200'000, char('a' + i)));
}

// An occupied destination is a file error rather than a URL error, so urlCode would return 0 here
// and the variant is examined directly.
TEST_F(Network, NeverReplacesAnItemAtTheDestination)
{
    server.answer("/a.zip", Answer::ok("new"));
    folder.write("a.zip", "old");
    const auto result = Downloads(false, 30, false).get(url("https://example.test/a.zip"), destination, 100, {});
    ASSERT_FALSE(result);
    ASSERT_TRUE(std::holds_alternative<platform::FileError>(result.error()));
    EXPECT_EQ(std::get<platform::FileError>(result.error()).code, platform::FileError::fileWriteFileExists);
    EXPECT_EQ(fileText(destination.string()), "old");
    // Neither the old item nor a part file beside it may show that a download was tried.
    EXPECT_EQ(leftIn(), std::vector<std::string>{"a.zip"});
}

TEST_F(Network, AStopEndsADownloadWhileBytesAreAwaited)
{
    // The stall of 20 s is far longer than the 300 ms before the stop and the 5 s allowed for the
    // return, so finishing in time can only be due to the stop.
    server.answer("/a.zip", {.body = "late", .stall = 20s});
    std::stop_source source;
    // Declared after the source, so it is joined before the source it refers to goes away.
    std::jthread stopper([&source] {
        std::this_thread::sleep_for(300ms);
        source.request_stop();
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(urlCode(Downloads(false, 30, false)
                          .get(url("https://example.test/a.zip"), destination, 100, {}, source.get_token())),
              URLError::cancelled);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_TRUE(leftIn().empty());
}

TEST_F(Network, AServerThatStopsSendingTimesOut)
{
    server.answer("/a.zip", {.body = "late", .stall = 20s});
    // A limit of 1 s against a stall of 20 s: the limit has to end this download.
    EXPECT_EQ(urlCode(Downloads(false, 1, false).get(url("https://example.test/a.zip"), destination, 100, {})),
              URLError::timedOut);
}

TEST(NetworkTrust, AServerCertifiedByAnUnknownAuthorityIsRefused)
{
    // No test routes: the server's certificate meets the system's authorities only.
    LocalServer server;
    server.answer("/a.zip", Answer::ok("zip"));
    const testsupport::TempFolder folder;
    const ItemPath destination((folder / "a.zip").string());
    // The first flag lets the local address through, so the refusal comes from the certificate
    // check and not from the address rule, which has a different code.
    EXPECT_EQ(urlCode(Downloads(true, 30, false).get(url(server.url("/a.zip")), destination, 100, {})),
              URLError::serverCertificateUntrusted);
    EXPECT_FALSE(std::filesystem::exists(destination.string()));
    EXPECT_EQ(UpdateFetch().fetch(url(server.url("/a.zip"))), std::nullopt);
}

// A fetch has no error to look at: whatever is not a complete 200 over https becomes nullopt.
TEST_F(Network, FetchAnswersOnlyTheBodyOfA200FromASecureFeed)
{
    LocalServer plain(LocalServer::http);
    plain.answer("/feed", Answer::ok("plain"));
    server.answer("/feed", Answer::ok("<rss/>"));
    server.answer("/empty", Answer::ok(""));
    server.answer("/unchanged", Answer::empty(304));
    server.answer("/missing", Answer::empty(404));
    server.answer("/short", {.body = "<rs", .announced = 100});
    const UpdateFetch fetch;

    EXPECT_EQ(fetch.fetch(url(plain.url("/feed"))), std::nullopt);
    EXPECT_TRUE(plain.requests().empty());
    EXPECT_EQ(fetch.fetch(url("https://example.test/feed")), platform::bytesOf("<rss/>"));
    // An empty 200 is still an answer. It yields empty bytes, which callers must keep apart from
    // nullopt.
    EXPECT_EQ(fetch.fetch(url("https://example.test/empty")), platform::Bytes{});
    // Not modified brings no body, so it counts as no answer.
    EXPECT_EQ(fetch.fetch(url("https://example.test/unchanged")), std::nullopt);
    EXPECT_EQ(fetch.fetch(url("https://example.test/missing")), std::nullopt);
    // Three bytes of an announced 100 are dropped rather than returned as a partial feed.
    EXPECT_EQ(fetch.fetch(url("https://example.test/short")), std::nullopt);
    EXPECT_EQ(server.requests().front().headers.at("user-agent"), "Uninstall update check");
}

// Stricter than the rule for downloads, which may move to another https host. Here even a
// sub-domain is refused, while a host that differs only in letter case counts as the same.
TEST_F(Network, FetchFollowsRedirectsOnlyToTheSameHostOverHttps)
{
    LocalServer plain(LocalServer::http);
    plain.answer("/feed", Answer::ok("plain"));
    server.answer("/feed", Answer::ok("<rss/>"));
    server.answer("/case", Answer::redirect("https://EXAMPLE.test/feed"));
    server.answer("/sub", Answer::redirect("https://sub.example.test/feed"));
    server.answer("/other", Answer::redirect("https://other.test/feed"));
    server.answer("/plain", Answer::redirect("http://example.test:" + std::to_string(plain.port()) + "/feed"));
    const UpdateFetch fetch;

    EXPECT_EQ(fetch.fetch(url("https://example.test/case")), platform::bytesOf("<rss/>"));
    EXPECT_EQ(fetch.fetch(url("https://example.test/sub")), std::nullopt);
    EXPECT_EQ(fetch.fetch(url("https://example.test/other")), std::nullopt);
    EXPECT_EQ(fetch.fetch(url("https://example.test/plain")), std::nullopt);
    EXPECT_TRUE(plain.requests().empty());
    // The accepted redirect accounts for two requests and each refused one for just its first hop,
    // which shows that the refused targets were never asked.
    EXPECT_EQ(targets(server), (std::vector<std::string>{"example.test/case", "EXAMPLE.test/feed", "example.test/sub",
                                                         "example.test/other", "example.test/plain"}));
}

TEST_F(Network, FetchRefusesABodyOverItsCeiling)
{
    // One byte over the ceiling, with no announced length, so the excess can be noticed only by
    // counting the bytes that arrive.
    server.answer("/huge", {.body = std::string(UpdateFetch::ceiling + 1, 'x'), .unannounced = true});
    EXPECT_EQ(UpdateFetch().fetch(url("https://example.test/huge")), std::nullopt);
}

// The limit applies to each silence, not to the whole download. Three bytes 1.2 s apart take 3.6 s
// and still pass a limit of 2 s, while gaps of 1.5 s fail a limit of 1 s.
TEST_F(Network, TimesOutOnlyWhenNothingArrivesForTheWholeLimit)
{
    using Clock = std::chrono::steady_clock;
    struct Case {
        const char* name;
        Answer answer;
        /// Seconds without data that end the download.
        double limit;
        bool timesOut;
        /// The download ends within [least, most).
        std::chrono::milliseconds least, most;
    };
    const std::string body(2000, 'z');
    const Case cases[] = {
        {"stalls after 1,000 bytes", {.body = body, .stall = 20s, .stallAt = 1000}, 2, true, 2s, 3500ms},
        {"a byte every 1.2 s under a 2 s limit", {.body = "abc", .pace = 1200ms}, 2, false, 3600ms, 6s},
        {"a byte every 1.5 s over a 1 s limit", {.body = "abc", .pace = 1500ms}, 1, true, 1s, 2200ms},
    };
    for (const auto& item : cases) {
        // Registers a new answer for the same path, replacing that of the previous row.
        server.answer("/a.zip", item.answer);
        // The row that succeeds leaves its file behind, and a download refuses an occupied
        // destination. Without this the next row would fail for the wrong reason.
        std::filesystem::remove(destination.string());
        const auto start = Clock::now();
        const auto result =
            Downloads(false, item.limit, false).get(url("https://example.test/a.zip"), destination, 5000, {});
        const auto took = Clock::now() - start;
        EXPECT_EQ(urlCode(result), item.timesOut ? URLError::timedOut : 0) << item.name;
        EXPECT_GE(took, item.least) << item.name;
        EXPECT_LT(took, item.most) << item.name;
        if (item.timesOut)
            EXPECT_TRUE(leftIn().empty()) << item.name;
        else
            EXPECT_EQ(testsupport::contentOf(destination.string()), item.answer.body) << item.name;
    }
}

// A part file is recognised by a leading dot, ".download-" and six more characters. Any download
// clears old ones in its folder, whatever file they belonged to: here .b.dmg goes while a.zip is
// fetched.
TEST_F(Network, ADownloadClearsThePartFilesThatKilledDownloadsLeftAnHourAgo)
{
    using std::filesystem::file_time_type;
    // Writes a file and sets its modification time back, since age is judged without waiting.
    const auto aged = [&](const std::string& name, std::chrono::minutes age) {
        const auto file = folder.write(name, "part");
        std::filesystem::last_write_time(file, file_time_type::clock::now() - age);
    };
    aged(".a.zip.download-Ab12Cd", 61min);
    aged(".b.dmg.download-xYz789", 5h);
    // Younger than an hour, so it could belong to a download that is still running and has to
    // stay.
    aged(".a.zip.download-Fresh1", 50min);
    // The next three are old enough but have the wrong name: no leading dot, seven characters at
    // the end instead of six, and no download suffix at all.
    aged("a.zip.download-Ab12Cd", 5h);
    aged(".a.zip.download-toolong", 5h);
    aged(".notes", 5h);
    folder.folder(".c.zip.download-Folder");
    std::filesystem::create_symlink(folder / "missing", folder / ".d.zip.download-Linked");

    server.answer("/a.zip", Answer::ok("zip"));
    ASSERT_TRUE(Downloads(false, 30, false).get(url("https://example.test/a.zip"), destination, 100, {}));
    auto left = leftIn();
    // A dot sorts before letters, so the hidden names come first in the expected list.
    std::ranges::sort(left);
    EXPECT_EQ(left,
              (std::vector<std::string>{".a.zip.download-Fresh1", ".a.zip.download-toolong", ".c.zip.download-Folder",
                                        ".d.zip.download-Linked", ".notes", "a.zip", "a.zip.download-Ab12Cd"}));
}
