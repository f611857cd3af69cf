/*
 * Checks how a catalog of apps is decoded, fetched over https and replaced by a bundled copy when
 * the fetch gives nothing usable. The loading tests join a catalog address, a scripted Recorder in
 * place of the network, and a Bundle whose folder may hold the resource file. Recorder notes the
 * addresses asked for and the verdicts on redirects, so a test can tell a fallback after a failed
 * request from one where no request was made. Rows under the caller's own id are left out,
 * whichever source answers.
 */
#include "TessaryKit/catalog/QorCatalog.h"

#include "platform/json/JSON.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

namespace QorCatalog = tessary::QorCatalog;
using platform::bytesOf;

namespace {

// Equals the id of the second row in resourceCatalog, so a load that reads the resource is
// expected to yield Pane alone.
constexpr const char* ownID = "com.kelvarine.tessary.uninstall";

// Both rows are well formed, so only the caller's own id can remove one. A result of exactly Pane
// shows that the resource was read and that the filter ran on it.
const char* resourceCatalog = R"({"apps": [
    {"id": "com.kelvarine.tessary.pane", "name": "Pane", "line": "Windows in place", "url": "https://example.com/pane"},
    {"id": "com.kelvarine.tessary.uninstall", "name": "Uninstall", "line": "", "url": "https://example.com/u"}
]})";

// A GET that answers from a script and records what it was asked.
struct Recorder {
    // Left empty, it plays a request that got no answer at all.
    std::optional<QorCatalog::Reply> reply;
    std::vector<std::string> asked;
    // Redirects the request meets before the answer, each put to the catalog's check.
    std::vector<std::string> redirects;
    // One verdict for each redirect put to the check, in order. It can be shorter than redirects,
    // since the first refusal ends the request.
    std::vector<bool> allowed;

    // The function returned holds a pointer to this Recorder, which must outlive it. The reply is
    // read when the call is made, so a test may change it between loads; asked and allowed keep
    // growing over those loads.
    QorCatalog::Get get()
    {
        return [this](const platform::URL& url,
                      const QorCatalog::RedirectCheck& mayFollow) -> std::optional<QorCatalog::Reply> {
            // Noted before the redirects are tried, so a request that ends in a refused redirect
            // still counts as asked.
            asked.push_back(url.string());
            for (const auto& target : redirects) {
                // The parsed target is dereferenced unchecked: a test may list only redirects that
                // parse.
                allowed.push_back(mayFollow(*platform::URL::parse(target)));
                // A refused redirect looks to the caller just like a lost network: no reply.
                if (!allowed.back())
                    return std::nullopt;
            }
            return reply;
        };
    }
};

QorCatalog::Reply answer(int status, std::string_view body) { return {.status = status, .body = bytesOf(body)}; }

// Keeps the order of the apps, so comparing the result tests order as well as content.
std::vector<std::string> names(const std::vector<QorCatalog::App>& apps)
{
    std::vector<std::string> result;
    for (const auto& app : apps)
        result.push_back(app.name);
    return result;
}

// Each call of bundle() builds a new ResourceBundle on the same folder, so a file written between
// two calls is there for the second.
struct Bundle {
    testsupport::TempFolder folder;
    platform::ResourceBundle bundle() const { return platform::ResourceBundle(folder.string()); }
};

// Kept as the optional that parse returns, since load also accepts an absent address.
const auto published = platform::URL::parse("https://example.com/qor-apps.json");

} // namespace

// Of nine rows four remain. Plain and Upper fall to their schemes, Nameless to its empty name,
// Broken to an address that does not parse and Self to the caller's id. A single space is name
// enough, ids are compared with their case, and the unknown keys "version" and "extra" do no harm.
TEST(QorCatalog, DecodeKeepsSecureNamedRowsOfOtherAppsInOrder)
{
    const auto apps = QorCatalog::decode(bytesOf(R"({"version": 2, "apps": [
        {"id": "b", "name": "Bravo", "line": "", "url": "https://example.com/b", "extra": 1},
        {"id": "plain", "name": "Plain", "line": "x", "url": "http://example.com/p"},
        {"id": "upper", "name": "Upper", "line": "x", "url": "HTTPS://example.com/u"},
        {"id": "nameless", "name": "", "line": "x", "url": "https://example.com/n"},
        {"id": "spaced", "name": " ", "line": "x", "url": "https://example.com/s"},
        {"id": "broken", "name": "Broken", "line": "x", "url": "https://[bad/"},
        {"id": "com.kelvarine.tessary.uninstall", "name": "Self", "line": "x", "url": "https://example.com/self"},
        {"id": "COM.KELVARINE.TESSARY.UNINSTALL", "name": "Shouting", "line": "x", "url": "https://example.com/s"},
        {"id": "a", "name": "Alpha", "line": "First", "url": "https://example.com/a"}
    ]})"),
                                         ownID);
    EXPECT_EQ(names(apps), (std::vector<std::string>{"Bravo", " ", "Shouting", "Alpha"}));
    EXPECT_EQ(apps.back(),
              (QorCatalog::App{
                  .id = "a", .name = "Alpha", .line = "First", .url = *platform::URL::parse("https://example.com/a")}));
}

// Unlike an insecure or nameless row, which is dropped alone, a key that is absent, null or of the
// wrong type fails the whole file. "line" may be empty but must be there.
TEST(QorCatalog, DecodeRefusesAFileWithOneBadRow)
{
    const char* bodies[] = {
        "not json",
        R"({"entries": []})",
        R"({"apps": [{"id": "a", "name": "A", "url": "https://example.com/a"}]})",
        R"({"apps": [{"id": "a", "name": "A", "line": null, "url": "https://example.com/a"}]})",
        R"({"apps": [{"id": 1, "name": "A", "line": "", "url": "https://example.com/a"}]})",
        R"({"apps": {}})",
        R"([])",
    };
    for (const char* body : bodies)
        EXPECT_THROW(QorCatalog::decode(bytesOf(body), ownID), platform::DecodingError) << body;
}

TEST(QorCatalog, ThePublishedCatalogWinsWhenItAnswers)
{
    Bundle fixture;
    fixture.folder.write("qor-apps.json", resourceCatalog);
    Recorder server;
    server.reply = answer(200, R"({"apps": []})");
    // Even an empty answer is the answer: the resource's app does not show.
    EXPECT_TRUE(QorCatalog::load(published, ownID, server.get(), fixture.bundle()).empty());
    // Comparing the whole list also shows that one load makes one request.
    EXPECT_EQ(server.asked, (std::vector<std::string>{"https://example.com/qor-apps.json"}));

    server.reply = answer(200, R"({"apps": [{"id": "x", "name": "X", "line": "", "url": "https://example.com/x"}]})");
    EXPECT_EQ(names(QorCatalog::load(published, ownID, server.get(), fixture.bundle())), std::vector<std::string>{"X"});
}

TEST(QorCatalog, AnyFaultOfThePublishedCatalogFallsBackToTheResource)
{
    Bundle fixture;
    fixture.folder.write("qor-apps.json", resourceCatalog);
    // The 404 carries a body that would decode to no apps, so getting Pane shows that the status
    // counts too. The fourth reply lacks "line" in its only row, which spoils that entire answer.
    const std::optional<QorCatalog::Reply> replies[] = {
        answer(404, R"({"apps": []})"),
        answer(500, ""),
        answer(200, "<html>"),
        answer(200, R"({"apps": [{"id": "x", "name": "X", "url": "https://example.com/x"}]})"),
        std::nullopt, // no network
    };
    for (const auto& reply : replies) {
        // A new Recorder for each reply, so the count below covers one load: a fault is not
        // retried.
        Recorder server;
        server.reply = reply;
        EXPECT_EQ(names(QorCatalog::load(published, ownID, server.get(), fixture.bundle())),
                  std::vector<std::string>{"Pane"});
        EXPECT_EQ(server.asked.size(), 1u);
    }
    // An exception from the getter must end inside load and lead to the resource, as an absent
    // reply does.
    const QorCatalog::Get throwing = [](const platform::URL&,
                                        const QorCatalog::RedirectCheck&) -> std::optional<QorCatalog::Reply> {
        throw std::runtime_error("connection reset");
    };
    EXPECT_EQ(names(QorCatalog::load(published, ownID, throwing, fixture.bundle())), std::vector<std::string>{"Pane"});
}

TEST(QorCatalog, OnlyHttpsIsFetchedRedirectsIncluded)
{
    Bundle fixture;
    fixture.folder.write("qor-apps.json", resourceCatalog);
    const std::vector<std::string> fallback{"Pane"};
    for (const char* address : {"http://example.com/qor-apps.json", "file:///etc/passwd", "ftp://example.com/x"}) {
        Recorder server;
        // This answer would give an empty list if it were fetched, so Pane can only come from the
        // resource.
        server.reply = answer(200, R"({"apps": []})");
        EXPECT_EQ(names(QorCatalog::load(platform::URL::parse(address), ownID, server.get(), fixture.bundle())),
                  fallback)
            << address;
        EXPECT_TRUE(server.asked.empty()) << address;
    }
    Recorder server;
    server.reply = answer(200, R"({"apps": []})");
    server.redirects = {"https://cdn.example.com/qor-apps.json", "HTTPS://cdn.example.com/b",
                        "http://cdn.example.com/c"};
    EXPECT_EQ(names(QorCatalog::load(published, ownID, server.get(), fixture.bundle())), fallback);
    // The first two targets pass, the scheme being accepted in either case, and the third is
    // refused, so the valid reply is never handed over.
    EXPECT_EQ(server.allowed, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(names(QorCatalog::load(std::nullopt, ownID, server.get(), fixture.bundle())), fallback);
}

TEST(QorCatalog, NoCatalogAnywhereIsNoApps)
{
    Bundle fixture;
    Recorder server;
    // With neither a reply nor a resource file, load gives an empty list and no error. Only
    // fromResource tells why.
    EXPECT_TRUE(QorCatalog::load(published, ownID, server.get(), fixture.bundle()).empty());
    EXPECT_EQ(QorCatalog::fromResource(ownID, fixture.bundle()).error().kind, QorCatalog::ResourceError::Kind::missing);
    // The row has an id and nothing else, so the file is found but cannot be decoded. Load still
    // answers with an empty list, while the error kind changes from missing to undecodable.
    fixture.folder.write("qor-apps.json", R"({"apps": [{"id": "x"}]})");
    EXPECT_TRUE(QorCatalog::load(std::nullopt, ownID, server.get(), fixture.bundle()).empty());
    const auto broken = QorCatalog::fromResource(ownID, fixture.bundle());
    EXPECT_EQ(broken.error().kind, QorCatalog::ResourceError::Kind::undecodable);
    // The detail has to mention the absent key, so that a broken resource can be traced.
    EXPECT_NE(broken.error().detail.find("name"), std::string::npos) << broken.error().detail;
}

// Without a bundle argument the default one is read. This proves that its catalog decodes, not
// that it lists an app.
TEST(QorCatalog, TheKitCarriesACatalog) { EXPECT_TRUE(QorCatalog::fromResource(ownID).ok()); }

TEST(QorCatalog, AnAppIsCodedByItsFourKeys)
{
    const QorCatalog::App app{
        .id = "a", .name = "Alpha", .line = "First", .url = *platform::URL::parse("https://example.com/a")};
    const platform::JSON json = platform::json::encode(app);
    // The dump has its keys in alphabetical order, not in the order of the members.
    EXPECT_EQ(platform::json::dump(json), R"({"id":"a","line":"First","name":"Alpha","url":"https://example.com/a"})");
    // Every field starts out different from app, so one that from_json left alone would fail the
    // comparison. The address needs some value that parses, because it is dereferenced here.
    QorCatalog::App decoded{.id = "", .name = "", .line = "", .url = *platform::URL::parse("https://x")};
    from_json(json, decoded);
    EXPECT_EQ(decoded, app);
}
