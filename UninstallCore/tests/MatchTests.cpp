/*
 * Checks what is derived from a single match and how it is stored: its display group, its place in
 * the sorted list, whether it starts ticked, its equality and hash, and its JSON form. Most tests
 * build their matches through one helper that fixes the fields not under test, then change one
 * field and look at the effect. The group comes from tier, rights and kind together, and it leads
 * the sort order, so a change to the grouping also moves items in the list. File groups are stored
 * as numbers, while kinds are stored as names.
 */
#include "UninstallCore/match/Match.h"
#include "platform/json/JSON.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace uninstall;
using platform::JSON;
namespace json = platform::json;

namespace {

// Rule, reason, size and node numbers are constant, so two calls with the same arguments give
// equal matches. The equality and hash tests rely on that.
Match match(std::string_view path, Kind kind, Tier tier, bool needsRoot = false)
{
    Match found;
    found.path = ItemPath(path);
    found.kind = kind;
    found.tier = tier;
    found.rule = Rule::r1;
    found.reason = Reason::exactID("com.example.app");
    found.size = 4096;
    found.node.path = found.path;
    found.node.bytes = 12;
    found.node.fileID = 7;
    found.needsRoot = needsRoot;
    return found;
}

} // namespace

TEST(Match, GroupLooksAtTierBeforeRightsAndKind)
{
    struct Case {
        Kind kind;
        Tier tier;
        bool needsRoot;
        FileGroup group;
    };
    // Tier is looked at first: a bundle that needs rights is in needsPassword when certain but in
    // probably when merely likely, and kept documents stay in documents despite needing rights.
    // Kind decides among the certain matches that need no rights, with two surprises: a certain
    // installer is still only probably, and a certain maker folder is shared.
    const Case cases[] = {
        {Kind::bundle, Tier::certain, true, FileGroup::needsPassword},
        {Kind::bundle, Tier::certain, false, FileGroup::app},
        {Kind::bundle, Tier::likely, false, FileGroup::probably},
        {Kind::bundle, Tier::likely, true, FileGroup::probably},
        {Kind::iCloud, Tier::kept, false, FileGroup::iCloud},
        {Kind::documents, Tier::kept, true, FileGroup::documents},
        {Kind::caches, Tier::kept, false, FileGroup::shared},
        {Kind::preferences, Tier::info, false, FileGroup::background},
        {Kind::installer, Tier::certain, false, FileGroup::probably},
        {Kind::makerFolder, Tier::certain, false, FileGroup::shared},
        {Kind::receipt, Tier::certain, false, FileGroup::installer},
        {Kind::webData, Tier::certain, false, FileGroup::ownData},
        {Kind::temporary, Tier::certain, false, FileGroup::cache},
        {Kind::savedState, Tier::certain, false, FileGroup::savedWindows},
        {Kind::systemExtension, Tier::certain, false, FileGroup::background},
        {Kind::browserHost, Tier::certain, false, FileGroup::app},
    };
    for (const auto& c : cases)
        EXPECT_EQ(match("/x", c.kind, c.tier, c.needsRoot).group(), c.group)
            << rawValue(c.kind) << " " << rawValue(c.tier) << " " << c.needsRoot;
}

TEST(Match, OrdersByGroupThenPathText)
{
    std::vector<Match> matches = {
        match("/b", Kind::caches, Tier::certain),
        match("/z", Kind::bundle, Tier::certain),
        match("/a", Kind::logs, Tier::certain),
        match("/f/alpha", Kind::preferences, Tier::certain),
        match("/f/Zed", Kind::preferences, Tier::certain),
    };
    sortInMatchOrder(matches);
    std::vector<std::string> order;
    for (const auto& m : matches)
        order.push_back(m.path.string());
    // "/z" leads because a bundle's group comes first, whatever its path. Within the preferences,
    // "/f/Zed" precedes "/f/alpha": case is not folded, and capitals have the lower code points.
    EXPECT_EQ(order, (std::vector<std::string>{"/z", "/f/Zed", "/f/alpha", "/a", "/b"}));
    // A match must not come before itself, since sorting needs a strict ordering.
    EXPECT_FALSE(inMatchOrder(matches[0], matches[0]));

    // Paths compare in canonical composition: a decomposed é sorts as the composed one, after "f".
    const auto composed = match("/\u00E9", Kind::caches, Tier::certain);
    const auto decomposed = match("/e\u0301", Kind::caches, Tier::certain);
    const auto f = match("/f", Kind::caches, Tier::certain);
    EXPECT_TRUE(inMatchOrder(f, decomposed));
    // Neither spelling comes before the other, so the order treats the two as the same path, in
    // line with how they are displayed.
    EXPECT_FALSE(inMatchOrder(composed, decomposed));
    EXPECT_FALSE(inMatchOrder(decomposed, composed));
}

TEST(Match, TicksAndCountsOnlyWhatMayMove)
{
    auto certain = match("/x", Kind::caches, Tier::certain);
    EXPECT_TRUE(certain.startsTicked());
    EXPECT_TRUE(certain.isLikelyOrBetter());
    // A copy of the ticked match with nothing but the clash added, so the clash alone accounts for
    // the lost tick.
    auto clashing = certain;
    clashing.clash = "Other";
    EXPECT_FALSE(clashing.startsTicked());
    // Being certain is not enough: a receipt starts unticked because of its kind.
    EXPECT_FALSE(match("/x", Kind::receipt, Tier::certain).startsTicked());
    EXPECT_FALSE(match("/x", Kind::caches, Tier::likely).startsTicked());
    EXPECT_TRUE(match("/x", Kind::caches, Tier::likely).isLikelyOrBetter());
    EXPECT_FALSE(match("/x", Kind::caches, Tier::kept).isLikelyOrBetter());
    EXPECT_FALSE(match("/x", Kind::caches, Tier::info).isLikelyOrBetter());

    EXPECT_FALSE(certain.isLink());
    certain.node.kind = Node::Kind::link;
    EXPECT_TRUE(certain.isLink());
}

TEST(Match, EqualityTakesEveryFieldIdentityOnlyThePath)
{
    const auto a = match("/x", Kind::caches, Tier::certain);
    auto b = a;
    b.size = 1;
    EXPECT_NE(a, b);
    // The identity comes from the path, so a match whose size was measured again is still the same
    // item though it no longer compares equal.
    EXPECT_EQ(a.id(), b.id());
    b = a;
    b.node.fileID = 8;
    EXPECT_NE(a, b);
    b = a;
    b.receipt = "com.example.pkg";
    EXPECT_NE(a, b);
    // The second match is built afresh rather than copied, so the hash has to depend on the values
    // alone.
    EXPECT_EQ(std::hash<Match>{}(a), std::hash<Match>{}(match("/x", Kind::caches, Tier::certain)));
}

TEST(Match, CodesAbsentOptionalsAsAbsentMembers)
{
    auto m = match("/Users/u/Library/Caches/com.example.app", Kind::caches, Tier::likely);
    // One optional is set while clash and receipt stay empty, so a single encoding shows both the
    // written and the omitted form.
    m.label = "com.example.agent";
    const JSON coded = json::encode(m);
    EXPECT_FALSE(coded.contains("clash"));
    EXPECT_FALSE(coded.contains("receipt"));
    EXPECT_EQ(coded["label"], "com.example.agent");
    EXPECT_EQ(coded["kind"], "caches");
    EXPECT_EQ(coded["reason"], JSON::parse(R"({"exactID":{"_0":"com.example.app"}})"));
    EXPECT_EQ(json::decode<Match>(coded), m);

    // A null member reads the same as an absent one, but only the absent form is ever expected
    // from the encoder here.
    JSON nulled = coded;
    nulled["label"] = nullptr;
    EXPECT_EQ(json::decode<Match>(nulled).label, std::nullopt);

    // Each round starts again from the full encoding, so exactly one member is missing when
    // decoding is expected to throw. A new required field belongs in this list.
    for (const char* required : {"path", "kind", "tier", "rule", "reason", "size", "node", "needsRoot"}) {
        JSON missing = coded;
        missing.erase(required);
        EXPECT_THROW(json::decode<Match>(missing), platform::DecodingError) << required;
    }
    // Kind names are matched with their case, so "Caches" is not "caches".
    JSON badKind = coded;
    badKind["kind"] = "Caches";
    EXPECT_THROW(json::decode<Match>(badKind), platform::DecodingError);
}

TEST(FileGroup, RawValuesRunFromOneToTwelve)
{
    EXPECT_EQ(allFileGroups().size(), 12u);
    EXPECT_EQ(allFileGroups().front(), FileGroup::app);
    EXPECT_EQ(fileGroup(12), FileGroup::needsPassword);
    EXPECT_EQ(fileGroup(1), FileGroup::app);
    // The numbers start at one, so both zero and thirteen lie just outside the range and give no
    // group.
    EXPECT_FALSE(fileGroup(0));
    EXPECT_FALSE(fileGroup(13));
    EXPECT_LT(FileGroup::app, FileGroup::settings);
    EXPECT_TRUE(std::is_sorted(allFileGroups().begin(), allFileGroups().end()));
    // The number is the stored form, so renumbering the groups would change the meaning of data
    // already written.
    EXPECT_EQ(json::encode(FileGroup::probably), JSON(9));
    EXPECT_EQ(json::decode<FileGroup>(JSON(9)), FileGroup::probably);
    EXPECT_THROW(json::decode<FileGroup>(JSON(13)), platform::DecodingError);
}

TEST(Match, NumbersBeyondTheirTypeAreCorruptedData)
{
    // A modification date of 1e300 seconds, and a size of 2^63 bytes written as a double.
    const char* texts[] = {
        R"({"kind":"preferences","needsRoot":false,"node":{"bytes":224,"created":"2023-03-08T20:26:40Z","device":1,"fileID":125,"kind":"file","mode":420,"modified":1e+300,"owner":0,"path":"/Users/fixture/Library/Preferences/com.example.foo.plist"},"path":"/Users/fixture/Library/Preferences/com.example.foo.plist","reason":{"exactID":{"_0":"com.example.foo"}},"rule":"r1","size":4096,"tier":"certain"})",
        R"({"kind":"preferences","needsRoot":false,"node":{"bytes":224,"created":"2023-03-08T20:26:40Z","device":1,"fileID":125,"kind":"file","mode":420,"modified":700000000.0,"owner":0,"path":"/Users/fixture/Library/Preferences/com.example.foo.plist"},"path":"/Users/fixture/Library/Preferences/com.example.foo.plist","reason":{"exactID":{"_0":"com.example.foo"}},"rule":"r1","size":9223372036854775808.0,"tier":"certain"})",
    };
    for (const char* text : texts) {
        // A plain EXPECT_THROW would accept any decoding error. Catching it here lets the kind be
        // checked as well, so the number must be reported as corrupted data and not, say, as a
        // wrong type. The size in the second text, 9223372036854775808, is one more than a signed
        // 64-bit integer can hold.
        try {
            platform::decodeJSON<Match>(text);
            // ADD_FAILURE records the failure and carries on, so the second text is still tried
            // when the first one decodes.
            ADD_FAILURE() << "decoded " << text;
        } catch (const platform::DecodingError& error) {
            EXPECT_EQ(error.kind(), platform::DecodingError::Kind::dataCorrupted) << text;
        }
    }
}
