/*
 * Fixes the written vocabulary of a match: the names of kinds, tiers and rules, and the JSON shape
 * of reasons. Kinds, tiers and rules are plain strings looked up by exact name, while a reason is
 * an object with one member named after its case, holding that case's payload under numbered keys.
 * The reason tests share a list with one value per case, in declaration order, and two small
 * helpers that decode a text or return the error message it causes. Changing a name, a position or
 * a payload's order changes the stored format.
 */
#include "UninstallCore/match/Kind.h"
#include "UninstallCore/match/Reason.h"
#include "UninstallCore/match/Rule.h"
#include "UninstallCore/match/Tier.h"
#include "platform/json/JSON.h"

#include <gtest/gtest.h>

#include <unordered_set>

using namespace uninstall;
using platform::DecodingError;
using platform::JSON;
namespace json = platform::json;

namespace {

// One reason of every case, with payloads where the case has them.
std::vector<Reason> everyReason()
{
    // The order must follow the cases as Reason declares them, because EveryCaseReadsBackEqual
    // compares each position here with the index of the value held. A new case has to be added at
    // its own position; until then the count check fails.
    return {
        Reason::theApp(),
        Reason::exactID("com.example.app"),
        Reason::declaredInside("com.example.app.helper"),
        Reason::longerID("com.example.app.agent"),
        Reason::group("group.com.example"),
        Reason::sharedGroup({"Other", "Third"}),
        Reason::harrowlyShared({"Sibling"}),
        Reason::makerChild("Example"),
        Reason::makerFolder(),
        Reason::linkToBundle(),
        Reason::crashReport(),
        Reason::iCloud(),
        Reason::documents(),
        Reason::anotherCopy("/Users/u/Applications/Example.app"),
        Reason::namedLike("Example"),
        Reason::installerFile(),
        Reason::launchLabel("com.example.agent"),
        Reason::programInside(),
        Reason::associatedID(),
        Reason::receiptListed("com.example.pkg"),
        Reason::receiptOnly("com.example.pkg"),
        Reason::appleData(),
        Reason::leftover("com.gone.app"),
        Reason::knownApp("https://example.com/uninstall"),
        Reason::systemExtension(),
        Reason::dockTile(),
        Reason::installerOfInstalled("Example"),
        Reason::installerUnknown(),
        Reason::receiptRecord("com.example.pkg"),
        Reason::safariExtension(),
        Reason::extensionIn("Blocker", "Chrome", "Default"),
    };
}

Reason read(std::string_view text) { return platform::decodeJSON<Reason>(text); }

// Returns the message of the decoding error. A text that decodes gives "no failure", which then
// shows up as a mismatch in the caller's comparison; an exception of another type is not caught
// and fails the test.
std::string failure(std::string_view text)
{
    try {
        read(text);
    } catch (const DecodingError& error) {
        return error.what();
    }
    return "no failure";
}

} // namespace

TEST(MatchVocabulary, KindsTiersAndRulesAreTheirCaseNames)
{
    EXPECT_EQ(allKinds().size(), 32u);
    EXPECT_EQ(allKinds().front(), Kind::bundle);
    EXPECT_EQ(allKinds().back(), Kind::browserHost);
    for (Kind kind : allKinds())
        EXPECT_EQ(kindNamed(rawValue(kind)), kind) << rawValue(kind);
    EXPECT_EQ(rawValue(Kind::groupContainer), "groupContainer");
    EXPECT_EQ(rawValue(Kind::iCloud), "iCloud");

    // The count is made up of "bundle", then r1 to r19, then "knownApp": 1 + 19 + 1 = 21. Rule rN
    // therefore sits at index N, which the checks at both ends confirm.
    EXPECT_EQ(allRules().size(), 21u);
    EXPECT_EQ(rawValue(allRules()[0]), "bundle");
    EXPECT_EQ(rawValue(allRules()[1]), "r1");
    EXPECT_EQ(rawValue(allRules()[19]), "r19");
    EXPECT_EQ(rawValue(allRules()[20]), "knownApp");
    for (Rule rule : allRules())
        EXPECT_EQ(ruleNamed(rawValue(rule)), rule);

    for (Tier tier : {Tier::certain, Tier::likely, Tier::kept, Tier::info})
        EXPECT_EQ(tierNamed(rawValue(tier)), tier);

    // Lookup by name is exact and gives no value for a wrong case, an empty name or a number just
    // outside the range of rules.
    EXPECT_FALSE(kindNamed("Bundle"));
    EXPECT_FALSE(tierNamed(""));
    EXPECT_FALSE(ruleNamed("r20"));
    EXPECT_FALSE(ruleNamed("r0"));
}

TEST(MatchVocabulary, CodesKindsTiersAndRulesAsStrings)
{
    EXPECT_EQ(json::encode(Kind::savedState), JSON("savedState"));
    EXPECT_EQ(json::decode<Tier>(JSON("kept")), Tier::kept);
    EXPECT_EQ(json::decode<Rule>(JSON("knownApp")), Rule::knownApp);
    try {
        json::decode<Kind>(JSON("Bundle"));
        // FAIL leaves the test by returning, not by throwing, so the handler below sees only real
        // decoding errors.
        FAIL() << "read a kind that names no case";
    } catch (const DecodingError& error) {
        EXPECT_EQ(error.kind(), DecodingError::Kind::dataCorrupted);
    }
    // A tier is written as a string, so a number is refused rather than taken as an index.
    EXPECT_THROW(json::decode<Tier>(JSON(1)), DecodingError);
}

TEST(Reason, EveryCaseReadsBackEqual)
{
    const auto reasons = everyReason();
    // This has to stop the test on failure, because the loop uses the same index for the reasons
    // and for the case names.
    ASSERT_EQ(reasons.size(), Reason::caseCount);
    for (std::size_t i = 0; i < reasons.size(); ++i) {
        EXPECT_EQ(reasons[i].value().index(), i);
        EXPECT_EQ(reasons[i].caseName(), Reason::caseNames()[i]);
        const JSON coded = json::encode(reasons[i]);
        // Asserted first, since the member count and the lookup by case name below make sense only
        // for an object.
        ASSERT_TRUE(coded.is_object());
        EXPECT_EQ(coded.size(), 1u);
        EXPECT_TRUE(coded.contains(std::string(reasons[i].caseName())));
        EXPECT_EQ(json::decode<Reason>(coded), reasons[i]) << coded.dump();
    }
}

TEST(Reason, WritesOneMemberWithPositionalPayload)
{
    // A case without a payload still writes an empty object as its value, so each case has the
    // same outer shape.
    EXPECT_EQ(platform::encodeJSON(Reason::theApp()), R"({"theApp":{}})");
    EXPECT_EQ(platform::encodeJSON(Reason::exactID("com.example.app")), R"({"exactID":{"_0":"com.example.app"}})");
    EXPECT_EQ(platform::encodeJSON(Reason::sharedGroup({})), R"({"sharedGroup":{"_0":[]}})");
    EXPECT_EQ(read(R"({"sharedGroup":{"_0":[]}})"), Reason::sharedGroup({}));
    // Payload fields are keyed by position, from "_0" upwards, so swapping two strings of the same
    // type would still decode but mean something else.
    EXPECT_EQ(platform::encodeJSON(Reason::extensionIn("E", "Chrome", "Default")),
              R"({"extensionIn":{"_0":"E","_1":"Chrome","_2":"Default"}})");
}

TEST(Reason, ReadsExactlyOneCaseMember)
{
    const std::string invalid = "Invalid number of keys found, expected one.";
    // Only members that name a case are counted. An empty object has none, two cases are one too
    // many, and "comment" alone counts as none, so the three share one message.
    EXPECT_EQ(failure("{}"), invalid);
    EXPECT_EQ(failure(R"({"exactID":{"_0":"a"},"group":{"_0":"b"}})"), invalid);
    EXPECT_EQ(failure(R"({"comment":1})"), invalid);
    // The comparison above already shows that this text is refused; what is added here is the kind
    // of the error.
    try {
        read("{}");
    } catch (const DecodingError& error) {
        EXPECT_EQ(error.kind(), DecodingError::Kind::typeMismatch);
    }
    // Unknown members are ignored, both beside the case and inside its payload, so extra data does
    // not stop a reason from being read.
    EXPECT_EQ(read(R"({"exactID":{"_0":"a"},"comment":1})"), Reason::exactID("a"));
    EXPECT_EQ(read(R"({"theApp":{"extra":true}})"), Reason::theApp());

    // The payload, by contrast, is strict: a missing field, a wrong type, a value that is no
    // object, or two of three fields are refused. So is an array around a case name.
    EXPECT_THROW(read(R"({"exactID":{}})"), DecodingError);
    EXPECT_THROW(read(R"({"exactID":{"_0":3}})"), DecodingError);
    EXPECT_THROW(read(R"({"theApp":true})"), DecodingError);
    EXPECT_THROW(read(R"({"extensionIn":{"_0":"a","_1":"b"}})"), DecodingError);
    EXPECT_THROW(read(R"(["theApp"])"), DecodingError);
}

TEST(Reason, EqualityAndHashTakeCaseAndPayloadInOrder)
{
    const auto ab = Reason::sharedGroup({"A", "B"});
    EXPECT_EQ(ab, Reason::sharedGroup({"A", "B"}));
    EXPECT_NE(ab, Reason::sharedGroup({"B", "A"}));
    // The same names under another case make a different reason, so the case takes part in
    // equality along with the payload.
    EXPECT_NE(ab, Reason::harrowlyShared({"A", "B"}));
    EXPECT_NE(ab, Reason::sharedGroup({"A"}));
    EXPECT_NE(Reason::receiptListed("p"), Reason::receiptOnly("p"));
    EXPECT_EQ(std::hash<Reason>{}(ab), std::hash<Reason>{}(Reason::sharedGroup({"A", "B"})));

    // Every case hashes apart from the others, so sets of reasons keep them all.
    std::unordered_set<Reason> set;
    for (const auto& reason : everyReason())
        set.insert(reason);
    // Equal to a reason already in the set, so the size must stay at the number of cases.
    set.insert(Reason::exactID("com.example.app"));
    EXPECT_EQ(set.size(), Reason::caseCount);
    EXPECT_TRUE(Reason::exactID("x").is<Reason::ExactID>());
    EXPECT_EQ(Reason::exactID("x").as<Reason::ExactID>()->bundleID, "x");
    // Asking for a case other than the one held gives a null pointer instead of throwing, so a
    // caller has to test it before use.
    EXPECT_EQ(Reason::exactID("x").as<Reason::LongerID>(), nullptr);
}
