/*
 * Fixes the JSON form of the helper's requests and replies, and the names derived from the app's
 * identifier. Most coding tests encode a value, decode it again and compare, while malformed texts
 * must throw a DecodingError. The naming tests first reduce an identifier to its base and then
 * derive the helper's label, its property list name and the requirement on its caller. The last
 * test builds a trash request from a match, filling the fields that tie the request to one item.
 */
#include "UninstallCore/helper/HelperProtocol.h"
#include "platform/json/JSON.h"

#include <gtest/gtest.h>

#include <unordered_set>

using namespace uninstall;

namespace {

// Lists the keys in the order the parsed object yields them. The text must be valid JSON, as the
// parse result is dereferenced at once.
std::vector<std::string> keysOf(const std::string& text)
{
    std::vector<std::string> keys;
    const auto parsed = platform::json::parse(text);
    for (const auto& [key, value] : parsed->items())
        keys.push_back(key);
    return keys;
}

} // namespace

TEST(HelperProtocol, ARequestWritesOnlyTheFieldsItHas)
{
    const HelperRequest bare{.verb = HelperVerb::version, .bundleID = "com.example.app"};
    EXPECT_EQ(keysOf(platform::encodeJSON(bare)), (std::vector<std::string>{"bundleID", "verb"}));
    // A field without a value leaves no key at all, not a null, and the text has no spaces.
    EXPECT_EQ(platform::encodeJSON(bare), R"({"bundleID":"com.example.app","verb":"version"})");
    EXPECT_EQ(platform::decodeJSON<HelperRequest>(platform::encodeJSON(bare)), bare);

    // The values sit at awkward edges. The path has a line break and quotes that need escaping,
    // the file ID is the largest unsigned 64-bit number and would lose digits as a double, bytes
    // is negative to show that it is signed, and .125 is exact in binary, so the comparison by
    // equality holds.
    const HelperRequest full{.verb = HelperVerb::trash,
                             .bundleID = "com.example.app",
                             .path = "/Library/Caches/a b\n\"c\"",
                             .label = "com.example.app.d",
                             .receipt = "com.example.pkg",
                             .fileID = 18446744073709551615ull,
                             .bytes = -1,
                             .modified = 1700000000.125};
    EXPECT_EQ(keysOf(platform::encodeJSON(full)).size(), 8u);
    EXPECT_EQ(platform::decodeJSON<HelperRequest>(platform::encodeJSON(full)), full);
    EXPECT_NE(std::hash<HelperRequest>{}(full), std::hash<HelperRequest>{}(bare));
    // The second full is a duplicate, so hash and equality have to agree for the set to hold two.
    EXPECT_EQ(std::unordered_set<HelperRequest>({full, bare, full}).size(), 2u);
}

TEST(HelperProtocol, ARequestReadsKeysInAnyOrderAndIgnoresOthers)
{
    // The unknown key extra is passed over even though it holds a list, and the fields absent from
    // the text stay empty.
    const auto request = platform::decodeJSON<HelperRequest>(
        R"({"extra":[1],"fileID":7,"bundleID":"com.example.app","verb":"size","path":"/x","modified":1.5})");
    EXPECT_EQ(
        request,
        (HelperRequest{
            .verb = HelperVerb::size, .bundleID = "com.example.app", .path = "/x", .fileID = 7, .modified = 1.5}));
}

TEST(HelperProtocol, BadRequestsFailDecoding)
{
    // The rows cover a missing required field, an unknown or wrongly cased verb, values of the
    // wrong type, a negative file ID, a list in place of an object, and text cut short or empty.
    // Optional fields may be absent but not malformed: bytes given as the text 12 throws instead
    // of being dropped.
    for (const char* text : {
             R"({"bundleID":"com.example.app"})",
             R"({"verb":"trash"})",
             R"({"verb":"delete","bundleID":"com.example.app"})",
             R"({"verb":"Trash","bundleID":"com.example.app"})",
             R"({"verb":1,"bundleID":"com.example.app"})",
             R"({"verb":"trash","bundleID":7})",
             R"({"verb":"trash","bundleID":"a","fileID":-1})",
             R"({"verb":"trash","bundleID":"a","bytes":"12"})",
             R"({"verb":"trash","bundleID":"a","modified":"now"})",
             R"({"verb":"trash","bundleID":"a","path":["/x"]})",
             R"(["verb","trash"])",
             R"({"verb":"trash")",
             "",
         })
        EXPECT_THROW(platform::decodeJSON<HelperRequest>(text), platform::DecodingError) << text;
}

TEST(HelperProtocol, AReplyWithoutRefusalIsSuccess)
{
    // Success has no field of its own: it is the absence of a refusal, so the empty object reads
    // as a successful reply.
    EXPECT_EQ(platform::encodeJSON(HelperReply{}), "{}");
    const auto empty = platform::decodeJSON<HelperReply>("{}");
    EXPECT_TRUE(empty.succeeded());
    EXPECT_EQ(empty, HelperReply{});

    const HelperReply refused{.refusal = HelperRefusal::outsideAllowed};
    EXPECT_EQ(platform::encodeJSON(refused), R"({"refusal":"outsideAllowed"})");
    EXPECT_FALSE(refused.succeeded());

    // All five fields are set at once; a refusal does not keep the others from being coded.
    const HelperReply full{.refusal = HelperRefusal::failed,
                           .trashed = "/Users/u/.Trash/a 2",
                           .size = 12,
                           .version = "1",
                           .detail = "launchctl 3"};
    EXPECT_EQ(platform::decodeJSON<HelperReply>(platform::encodeJSON(full)), full);
    EXPECT_NE(std::hash<HelperReply>{}(full), std::hash<HelperReply>{}(refused));
}

TEST(HelperProtocol, EveryRefusalCodesByItsName)
{
    ASSERT_EQ(allHelperRefusals.size(), 12u);
    // This number stays inside the program, as the JSON carries the refusal's name.
    EXPECT_EQ(static_cast<int>(HelperRefusal::failed), 10);
    for (HelperRefusal refusal : allHelperRefusals) {
        const HelperReply reply{.refusal = refusal};
        EXPECT_EQ(platform::decodeJSON<HelperReply>(platform::encodeJSON(reply)), reply);
        EXPECT_EQ(helperRefusalNamed(rawValue(refusal)), refusal);
    }
    EXPECT_EQ(rawValue(HelperRefusal::callerRejected), "callerRejected");
    // A refusal given as a number is rejected like an unknown name, so the name is the one
    // accepted form.
    for (const char* text : {R"({"refusal":"nope"})", R"({"refusal":6})", R"({"size":"1"})", R"({"trashed":1})", "[]"})
        EXPECT_THROW(platform::decodeJSON<HelperReply>(text), platform::DecodingError) << text;

    std::vector<std::string> verbs;
    for (HelperVerb verb : allHelperVerbs)
        verbs.emplace_back(rawValue(verb));
    EXPECT_EQ(verbs, (std::vector<std::string>{"stopService", "trash", "forgetReceipt", "size", "version"}));
}

TEST(HelperProtocol, TheBaseIdentifierIsTheFallbackOrItsDebugForm)
{
    const std::string fallback = "com.kelvarine.tessary.uninstall";
    // A known ending such as .helper or .debug.trashwatch is reduced to the fallback or its debug
    // form; anything else, a foreign identifier included, answers the fallback. The order of
    // endings counts: .debug.trashwatch.helper still gives the debug form, while
    // .debug.helper.trashwatch does not.
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {std::nullopt, fallback},
        {fallback, fallback},
        {fallback + ".helper", fallback},
        {fallback + ".debug", fallback + ".debug"},
        {fallback + ".debug.trashwatch", fallback + ".debug"},
        {fallback + ".debug.findersync", fallback + ".debug"},
        {fallback + ".debug.apptests", fallback + ".debug"},
        {fallback + ".debug.trashwatch.helper", fallback + ".debug"},
        {fallback + ".debug.helper.trashwatch", fallback},
        {fallback + ".beta", fallback},
        {"com.example.app", fallback},
        {"com.example.app.helper", fallback},
        {"", fallback},
    };
    for (const auto& [identifier, base] : cases)
        EXPECT_EQ(baseAppID(identifier, fallback), base) << identifier.value_or("(none)");
}

TEST(HelperProtocol, TheHelperIsNamedAfterTheBaseIdentifier)
{
    EXPECT_EQ(helperLabelFor(defaultAppID), "com.kelvarine.tessary.uninstall.helper");
    EXPECT_EQ(helperPlistNameFor(defaultAppID), "com.kelvarine.tessary.uninstall.helper.plist");
    // All three conditions must hold together: a signature chain ending at Apple, this exact
    // identifier, and the maker's team in the signing certificate. The debug form thus gets a
    // requirement that the plain identifier does not meet.
    EXPECT_EQ(helperCallerRequirementFor("com.kelvarine.tessary.uninstall.debug"),
              "anchor apple generic and identifier \"com.kelvarine.tessary.uninstall.debug\" and "
              "certificate leaf[subject.OU] = \"" +
                  std::string(makerTeamID) + "\"");
    EXPECT_EQ(makerTeamID.size(), 10u);
    // The test program carries no bundle identifier, so the process-wide names are the fallback's.
    EXPECT_EQ(appID(), defaultAppID);
    EXPECT_EQ(helperLabel(), "com.kelvarine.tessary.uninstall.helper");
    EXPECT_EQ(helperPlistName(), "com.kelvarine.tessary.uninstall.helper.plist");
    // Equal addresses show that both calls return a reference to one stored label instead of
    // building a new text.
    EXPECT_EQ(&helperLabel(), &helperLabel());
}

TEST(HelperProtocol, ATrashRequestDescribesTheFoundItem)
{
    Match match;
    match.path = ItemPath("/Library/Caches/com.example.app");
    match.node.fileID = 4242;
    match.node.bytes = 9001;
    // Half a second is exact in binary, so the date reaches the request as seconds without
    // rounding and can be compared by equality.
    match.node.modified = platform::Date{1700000000.5};
    // Path, file ID, size and date all come from the match, the last three from its node. Label
    // and receipt stay empty, as trashing has no use for them.
    const auto request = HelperRequest::trashing(match, "com.example.app");
    EXPECT_EQ(request, (HelperRequest{.verb = HelperVerb::trash,
                                      .bundleID = "com.example.app",
                                      .path = "/Library/Caches/com.example.app",
                                      .fileID = 4242,
                                      .bytes = 9001,
                                      .modified = 1700000000.5}));
}
