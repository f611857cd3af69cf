// The About tab's fetch of the family's catalog, against a real https server of the test's own.
#include "Uninstall/app/CatalogGet.h"
#include "bindings/network/TestNetwork.h"
#include "testsupport/LocalServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps the catalog's order and any duplicates, so the comparisons below check both as well as the
// ids.
std::vector<std::string> catalogIDs(const std::vector<tessary::QorCatalog::App>& apps)
{
    std::vector<std::string> ids;
    for (const auto& app : apps)
        ids.push_back(app.id);
    return ids;
}

} // namespace

TEST(CatalogGet, ListsThePublishedCatalogAndFallsBackToTheKitsOnAnythingElse)
{
    testsupport::LocalServer server;
    // Needs the server's port, so the server comes first; being declared later, the scope is also
    // destroyed before the server. Both host names are listed because the redirects below lead
    // from one to the other.
    uninstall::network::TestNetwork::Scope routes{{.authorityPEM = testsupport::LocalServer::authorityPEM(),
                                                   .hosts = {"example.test", "other.test"},
                                                   .port = server.port()}};
    using Answer = testsupport::LocalServer::Answer;
    // The second app has the id that `load` passes as its own, so a correct load drops it and
    // yields only com.example.notes.
    server.answer(
        "/qor-apps.json",
        Answer::ok(R"({"apps": [)"
                   R"({"id": "com.example.notes", "name": "Notes", "line": "", "url": "https://example.com/n"},)"
                   R"({"id": "com.example.self", "name": "Self", "line": "", "url": "https://example.com/s"}]})"));
    server.answer("/moved", Answer::redirect("https://other.test/qor-apps.json"));
    server.answer("/plain", Answer::redirect("http://other.test/qor-apps.json"));
    // One byte over the ceiling, the smallest body that exceeds it.
    server.answer("/huge", Answer::ok(std::string(uninstall::app::catalogCeiling + 1, ' ')));
    const auto get = uninstall::app::catalogGet();
    const auto load = [&](const char* path) {
        return catalogIDs(tessary::QorCatalog::load(platform::URL::parse(std::string("https://example.test") + path),
                                                    "com.example.self", get));
    };
    const auto resource = tessary::QorCatalog::fromResource("com.example.self");
    const auto kits = resource ? catalogIDs(resource.value()) : std::vector<std::string>{};
    // Were the kit's own list the same as the served one, a fallback could not be told from a
    // fetch and the cases below would prove nothing.
    ASSERT_NE(kits, std::vector<std::string>{"com.example.notes"});

    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"/qor-apps.json", {"com.example.notes"}},
        {"/moved", {"com.example.notes"}}, // to another https address
        {"/plain", kits},                  // never to plain http
        {"/huge", kits},                   // more than a catalog
        {"/missing", kits},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(load(path), expected) << path;

    // The getter hands a 404 back as a reply, not as a failure, so the fallback for /missing is
    // decided in `load`, from the reply it gets.
    const auto reply = get(*platform::URL::parse("https://example.test/missing"), {});
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->status, 404);
}
