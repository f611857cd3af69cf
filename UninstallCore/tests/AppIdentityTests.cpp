/*
 * Pins down how an app's identity, its signature facts, its source and its web-app details are
 * compared, derived from and stored as JSON. Most cases start from one fully filled sample or a
 * small signature helper, change a single thing and look at the result, so a failure points at
 * that field. The sidecar cases write JSON into an in-memory file system and read signature facts
 * back through the same path the reader uses. Stored keys and enumerator texts are written out
 * literally here, so renaming one breaks these tests as it would break data already saved.
 */
#include "UninstallCore/catalog/AppIdentity.h"
#include "UninstallCore/filesystem/MemoryFileSystem.h"
#include "UninstallCore/signatures/SidecarSignatures.h"
#include "platform/json/JSON.h"

#include <gtest/gtest.h>

using namespace uninstall;
using platform::DecodingError;
using platform::JSON;
using State = SignatureFacts::State;

namespace {

// Fills the optional fields as well, so that the round trip carries a value in each field that is
// later reset. The date has half a second, which must survive the trip too, because the comparison
// covers `modified`.
AppIdentity sampleApp()
{
    AppIdentity app;
    app.path = ItemPath("/Applications/Foo.app");
    app.bundleID = "com.example.foo";
    app.name = "Foo";
    app.displayName = "Foo Pro";
    app.executable = "foo";
    app.version = "1.2";
    app.build = "120";
    app.signature = SignatureFacts{State::signed_, "ABCDE12345", "Developer ID Application: Example",
                                   false,          true,         {"ABCDE12345.shared"}};
    app.nestedIDs = {"com.example.foo.helper"};
    app.helperTools = {"com.example.foo.tool"};
    app.systemExtensions = {"com.example.foo.filter"};
    app.source = AppSource::other;
    app.architectures = {"x86_64", "arm64"};
    app.ownedByRoot = true;
    app.modified = platform::Date::fromReferenceDate(700'000'000.5);
    app.feedURL = "https://example.com/appcast.xml";
    app.minimumSystem = "13.0";
    app.copyright = "© Example";
    app.edKey = "key";
    app.webApp = WebApp{"Chrome", "example.com"};
    return app;
}

// Leaves the signer out and both flags false, so the team and the groups are what a case varies.
SignatureFacts signedBy(std::string team, std::vector<std::string> groups)
{
    return SignatureFacts{State::signed_, std::move(team), std::nullopt, false, false, std::move(groups)};
}

} // namespace

TEST(SignatureFacts, CodesByFieldName)
{
    EXPECT_EQ(SignatureFacts::blank(), SignatureFacts{});
    // Blank means unsigned, which is a different state from ad hoc. In the text below, the missing
    // team and signer leave no key behind, not even a null.
    EXPECT_EQ(SignatureFacts::blank().state, State::unsigned_);
    EXPECT_EQ(platform::json::dump(platform::json::encode(SignatureFacts::blank())),
              R"({"groups":[],"isApple":false,"notarized":false,"state":"unsigned"})");

    const auto facts = signedBy("T", {"T.a"});
    EXPECT_EQ(platform::json::decode<SignatureFacts>(platform::json::encode(facts)), facts);
    EXPECT_EQ(platform::decodeJSON<SignatureFacts>(R"({"state":"adHoc","isApple":false,"notarized":false,"groups":[]})")
                  .state,
              State::adHoc);
    // In turn: no state, a state in the wrong letter case, and no groups. An absent list is an
    // error and is not read as an empty one.
    for (const char* text : {R"({"isApple":false,"notarized":false,"groups":[]})",
                             R"({"state":"Signed","isApple":false,"notarized":false,"groups":[]})",
                             R"({"state":"signed","isApple":false,"notarized":false})"})
        EXPECT_THROW(platform::decodeJSON<SignatureFacts>(text), DecodingError) << text;

    EXPECT_EQ(signatureStateNamed("broken"), State::broken);
    EXPECT_FALSE(signatureStateNamed("Broken"));
    // The stored text has no underscore; the enumerator needs one because `unsigned` is a C++
    // keyword.
    EXPECT_EQ(rawValue(State::unsigned_), "unsigned");
}

TEST(AppSource, ConvertsByCaseName)
{
    // The count and the two ends are fixed, so adding or moving a source means changing this test
    // on purpose.
    ASSERT_EQ(allAppSources.size(), 10u);
    EXPECT_EQ(allAppSources.front(), AppSource::appStore);
    EXPECT_EQ(allAppSources.back(), AppSource::other);
    for (AppSource source : allAppSources)
        EXPECT_EQ(appSourceNamed(rawValue(source)), source);
    EXPECT_EQ(rawValue(AppSource::iPhone), "iPhone");
    EXPECT_FALSE(appSourceNamed("AppStore"));
    EXPECT_THROW(platform::json::decode<AppSource>(JSON("store")), DecodingError);
}

TEST(WebApp, KnowsWhereItsDataLives)
{
    // The browser is compared as written: "Safari" keeps the data out of the browser, while
    // "safari" is treated like another browser.
    EXPECT_FALSE((WebApp{"Safari", std::nullopt}.dataInBrowser()));
    EXPECT_TRUE((WebApp{"Chrome", "example.com"}.dataInBrowser()));
    EXPECT_TRUE((WebApp{"safari", std::nullopt}.dataInBrowser()));
    EXPECT_EQ(platform::encodeJSON(WebApp{"Safari", std::nullopt}), R"({"browser":"Safari"})");
    EXPECT_EQ(platform::decodeJSON<WebApp>(R"({"browser":"Arc","site":"x.org"})"), (WebApp{"Arc", "x.org"}));
    EXPECT_THROW(platform::decodeJSON<WebApp>(R"({"site":"x.org"})"), DecodingError);
}

TEST(AppIdentity, RoundTripsThroughJSON)
{
    const AppIdentity app = sampleApp();
    EXPECT_EQ(platform::decodeJSON<AppIdentity>(platform::encodeJSON(app)), app);

    AppIdentity bare = app;
    // These fields share one type, so pointers to them can be reset in a single loop; `webApp` has
    // a type of its own and follows separately.
    for (auto* field : {&bare.displayName, &bare.executable, &bare.version, &bare.build, &bare.feedURL,
                        &bare.minimumSystem, &bare.copyright, &bare.edKey})
        field->reset();
    bare.webApp.reset();
    const JSON encoded = platform::json::encode(bare);
    // The eleven keys left are the ones the next test removes one at a time.
    EXPECT_EQ(encoded.size(), 11u) << "optional fields are left out when absent";
    EXPECT_EQ(platform::json::decode<AppIdentity>(encoded), bare);
}

TEST(AppIdentity, DecodingRequiresEveryNonOptionalKey)
{
    const JSON full = platform::json::encode(sampleApp());
    for (const char* key : {"path", "bundleID", "name", "signature", "nestedIDs", "helperTools", "systemExtensions",
                            "source", "architectures", "ownedByRoot", "modified"}) {
        // A fresh copy for each key, so exactly one is missing and the error can be put down to
        // it.
        JSON missing = full;
        missing.erase(key);
        try {
            platform::json::decode<AppIdentity>(missing);
            // Reached when decoding did not throw, which would otherwise let the case pass
            // unnoticed.
            ADD_FAILURE() << "decoded without " << key;
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.kind(), DecodingError::Kind::keyNotFound) << key;
        }
    }
    // A single string is not accepted as a list of one.
    JSON wrongType = full;
    wrongType["nestedIDs"] = "com.example.foo.helper";
    EXPECT_THROW(platform::json::decode<AppIdentity>(wrongType), DecodingError);

    JSON noCopyright = full;
    noCopyright.erase("copyright");
    EXPECT_EQ(platform::json::decode<AppIdentity>(noCopyright).copyright, std::nullopt);
}

TEST(AppIdentity, ComparesAllFieldsWithCanonicalTexts)
{
    const AppIdentity app = sampleApp();
    AppIdentity later = app;
    later.modified = app.modified.adding(1);
    EXPECT_NE(app, later);

    // "é" is one code point in the first and "e" plus a combining accent in the second. They
    // compare equal, so their hashes must agree too, or hashed containers would hold the same app
    // twice.
    AppIdentity composed = app, decomposed = app;
    composed.name = "Caf\u00E9";
    decomposed.name = "Cafe\u0301";
    EXPECT_EQ(composed, decomposed);
    EXPECT_EQ(composed.hash(), decomposed.hash());

    // A difference inside the nested signature must reach both the comparison and the hash.
    AppIdentity otherGroups = app;
    otherGroups.signature.groups.push_back("ABCDE12345.more");
    EXPECT_NE(app, otherGroups);
    EXPECT_NE(app.hash(), otherGroups.hash());
    EXPECT_EQ(app.id(), app.path);
}

TEST(AppIdentity, DerivesTitleAppleAndTeam)
{
    AppIdentity app = sampleApp();
    EXPECT_EQ(app.title(), "Foo Pro");
    EXPECT_EQ(app.teamID(), "ABCDE12345");
    EXPECT_FALSE(app.isApple());
    app.source = AppSource::apple;
    EXPECT_TRUE(app.isApple());
    // Put back first, so that the signature's flag alone has to make the app Apple's.
    app.source = AppSource::other;
    app.signature.isApple = true;
    EXPECT_TRUE(app.isApple());
    app.displayName = std::nullopt;
    EXPECT_EQ(app.title(), "Foo");
}

TEST(AppIdentity, NamesAreDistinctNonEmptyAndSorted)
{
    AppIdentity app;
    app.name = "Foo";
    app.displayName = "Foo";
    EXPECT_EQ(app.names(), std::vector<std::string>{"Foo"});
    // An empty display name is dropped, while "Foo" and "foo" both stay because letter case makes
    // them distinct.
    app.displayName = "";
    app.executable = "foo";
    EXPECT_EQ(app.names(), (std::vector<std::string>{"Foo", "foo"}));
    // Plain text order: "Z" sorts before "z", and "É" comes after both, as its code lies beyond
    // ASCII.
    app.name = "zed";
    app.displayName = "Zed";
    app.executable = "\u00C9diteur";
    EXPECT_EQ(app.names(), (std::vector<std::string>{"Zed", "zed", "\u00C9diteur"}));
    // A name written composed and an executable written decomposed are the same name.
    app.name = "Caf\u00E9";
    app.displayName = std::nullopt;
    app.executable = "Cafe\u0301";
    // The spelling kept here is the composed one, which the name holds.
    EXPECT_EQ(app.names(), std::vector<std::string>{"Caf\u00E9"});
}

TEST(AppIdentity, OwnsOnlyGroupsItsSignatureEntitles)
{
    AppIdentity app;
    app.bundleID = "com.example.Foo";
    // The bundle identifiers are matched without regard to letter case: "com.example.Foo" owns
    // "group.COM.EXAMPLE.FOO". The two kinds of prefix are stricter, as the list below shows.
    app.nestedIDs = {"com.example.foo.helper"};
    const std::vector<std::string> groups{
        "TEAM1.shared",                 // own team
        "TEAM1.com.apple.security",     // names Apple
        "group.COM.EXAMPLE.FOO",        // named after the app
        "group.com.example.foo.helper", // named after a nested bundle
        "group.com.other.app",          // another app's
        "TEAM2.shared",                 // another team's
        "team1.lower",                  // the team prefix is compared as written
        "Group.com.example.foo",        // "group." is compared as written
        "TEAM1.shared",
    };
    app.signature = signedBy("TEAM1", groups);
    // The signature's order is kept, and a group listed twice there is returned twice.
    EXPECT_EQ(app.groupIDs(), (std::vector<std::string>{"TEAM1.shared", "group.COM.EXAMPLE.FOO",
                                                        "group.com.example.foo.helper", "TEAM1.shared"}));
    // Coming from the App Store adds "group.com.other.app", named after neither the app nor a
    // nested bundle. The Apple-named group, the other team's and the two with a wrongly cased
    // prefix stay out.
    app.source = AppSource::appStore;
    EXPECT_EQ(app.groupIDs(),
              (std::vector<std::string>{"TEAM1.shared", "group.COM.EXAMPLE.FOO", "group.com.example.foo.helper",
                                        "group.com.other.app", "TEAM1.shared"}));

    // The team is still set here, so the state alone empties the list, even for an App Store app.
    app.signature.state = State::adHoc;
    EXPECT_TRUE(app.groupIDs().empty());
    // Restores the signed state, so that the missing team is the one thing wrong in the last
    // check.
    app.signature = signedBy("TEAM1", groups);
    app.signature.teamID = std::nullopt;
    EXPECT_TRUE(app.groupIDs().empty());
}

TEST(SidecarSignatures, ReadsFactsFromTheSidecarFile)
{
    auto fs = std::make_shared<MemoryFileSystem>(platform::Date::fromReferenceDate(700'000'000));
    const SidecarSignatures reader(fs);
    const ItemPath bundle("/Applications/Foo.app");
    // Replaces the sidecar at the same path and asks the same reader again, so a reader that
    // remembered its first answer would fail the cases below.
    const auto factsFor = [&](std::string_view json) {
        fs->addFile(SidecarSignatures::sidecar(bundle).string(), json);
        return reader.facts(bundle);
    };

    // Asked before any sidecar exists: no file means unsigned.
    EXPECT_EQ(reader.facts(bundle), SignatureFacts::blank());
    EXPECT_EQ(SidecarSignatures::sidecar(bundle).string(),
              "/Applications/Foo.app/Contents/Resources/fixture-signature.json");

    // The Apple flag is enough for a signed state without a team.
    EXPECT_EQ(factsFor(R"({"apple":true})"),
              (SignatureFacts{State::signed_, std::nullopt, std::nullopt, true, false, {}}));
    // An empty object means ad hoc, unlike a missing file, which means unsigned.
    EXPECT_EQ(factsFor("{}"), (SignatureFacts{State::adHoc, std::nullopt, std::nullopt, false, false, {}}));
    // A team also makes the state signed, and the unknown key is ignored.
    EXPECT_EQ(factsFor(R"({"team":"T1","signer":"Dev","notarized":true,"groups":["T1.a","group.x"],"extra":1})"),
              (SignatureFacts{State::signed_, "T1", "Dev", false, true, {"T1.a", "group.x"}}));

    // A value of another JSON type counts as absent.
    EXPECT_EQ(factsFor(R"({"team":42,"apple":"yes","signer":false,"notarized":1,"groups":["a",1]})"),
              (SignatureFacts{State::adHoc, std::nullopt, std::nullopt, false, false, {}}));
    // The number is no team, but the Apple flag still makes the app signed.
    EXPECT_EQ(factsFor(R"({"team":7,"apple":true})").state, State::signed_);
    EXPECT_EQ(factsFor(R"({"groups":"T1.a"})").groups, std::vector<std::string>{});

    // Text that is not a JSON object reads like a missing file, not like an empty object: an
    // array, broken text and an empty file all give the blank facts.
    EXPECT_EQ(factsFor(R"(["team"])"), SignatureFacts::blank());
    EXPECT_EQ(factsFor("not json"), SignatureFacts::blank());
    EXPECT_EQ(factsFor(""), SignatureFacts::blank());
}

TEST(AppIdentity, AModificationDateThatCouldNotBeWrittenBackIsNotRead)
{
    // Zone offsets that carry the moment out of the years 0000 to 9999 in UTC, where the writer's
    // text would read "-001-12-31T23:59:00Z" or "10000-01-01T00:00:00Z", which nothing reads.
    for (const char* modified : {"0000-01-01T00:00:00+00:01", "9999-12-31T23:00:00-01:00"}) {
        // Everything but the date is valid and the required keys are present, so the date alone
        // can make decoding fail.
        const std::string text =
            std::string(
                R"( {"architectures":["x86_64","arm64"],"bundleID":"com.example.foo","executable":"foo","helperTools":["com.example.foo.tool"],"modified":")") +
            modified +
            R"(","name":"Foo","nestedIDs":["com.example.foo.agent","com.example.foo.share","com.example.foo.tool"],"ownedByRoot":true,"path":"\/Applications\/Foo.app","signature":{"groups":["TEAM1.shared"],"isApple":false,"notarized":true,"state":"signed","teamID":"TEAM1"},"source":"other","systemExtensions":[],"version":"2.1"})";
        try {
            platform::decodeJSON<AppIdentity>(text);
            ADD_FAILURE() << "decoded " << modified;
        } catch (const DecodingError& error) {
            // The kind separates a value that cannot be used from a key that is absent, which
            // reports `keyNotFound`.
            EXPECT_EQ(error.kind(), DecodingError::Kind::dataCorrupted) << modified;
        }
    }
}
