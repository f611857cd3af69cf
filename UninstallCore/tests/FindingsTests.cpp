/*
 * Checks that a scan's result can be queried by tier and by path, and that it survives a round
 * trip through JSON. Both tests start from one fixture with three matches, one refused path and
 * one unreadable path, then alter copies of it. The counts, indexes and paths asserted further
 * down therefore depend on the order of the fixture's list.
 */
#include "UninstallCore/match/Findings.h"
#include "platform/json/JSON.h"

#include <gtest/gtest.h>

using namespace uninstall;
using platform::JSON;
namespace json = platform::json;

namespace {

Match match(std::string_view path, Tier tier)
{
    Match found;
    found.path = ItemPath(path);
    found.kind = Kind::caches;
    found.tier = tier;
    found.rule = Rule::r1;
    found.reason = Reason::exactID("com.example.app");
    found.node.path = found.path;
    return found;
}

Findings findings()
{
    Findings result;
    result.app.path = ItemPath("/Applications/Example.app");
    result.app.bundleID = "com.example.app";
    result.app.name = "Example";
    // The two certain matches stand on either side of the likely one, so a filter that stopped at
    // the first other tier would lose /c.
    result.matches = {match("/a", Tier::certain), match("/b", Tier::likely), match("/c", Tier::certain)};
    result.refused = {ItemPath("/Users/u/Library/Caches/linked")};
    result.unreadable = {ItemPath("/Library/Locked")};
    return result;
}

} // namespace

TEST(Findings, AnswersCertainMatchesAndMatchesByPath)
{
    const auto found = findings();
    const auto certain = found.certainMatches();
    ASSERT_EQ(certain.size(), 2u);
    EXPECT_EQ(certain[0].path, ItemPath("/a"));
    EXPECT_EQ(certain[1].path, ItemPath("/c"));
    ASSERT_NE(found.match(ItemPath("/b")), nullptr);
    EXPECT_EQ(found.match(ItemPath("/b"))->tier, Tier::likely);
    EXPECT_EQ(found.match(ItemPath("/d")), nullptr);

    Findings none = found;
    none.matches = {match("/b", Tier::likely)};
    EXPECT_TRUE(none.certainMatches().empty());
}

TEST(Findings, CodesAllFourMembers)
{
    const auto found = findings();
    const JSON coded = json::encode(found);
    EXPECT_EQ(coded["matches"].size(), 3u);
    EXPECT_EQ(coded["refused"], JSON::array({"/Users/u/Library/Caches/linked"}));
    EXPECT_EQ(json::decode<Findings>(coded), found);
    EXPECT_EQ(std::hash<Findings>{}(json::decode<Findings>(coded)), std::hash<Findings>{}(found));
    // Each pass erases one key from a fresh copy, so the throw can be put down to that key alone.
    // An absent list is an error, not an empty list.
    for (const char* member : {"app", "matches", "refused", "unreadable"}) {
        JSON missing = coded;
        missing.erase(member);
        EXPECT_THROW(json::decode<Findings>(missing), platform::DecodingError) << member;
    }
    JSON badMatch = coded;
    // One broken element, the second of three, must fail the whole decoding rather than be
    // skipped.
    badMatch["matches"][1]["reason"] = JSON::object();
    EXPECT_THROW(json::decode<Findings>(badMatch), platform::DecodingError);

    Findings other = found;
    other.unreadable.clear();
    EXPECT_NE(other, found);
}
