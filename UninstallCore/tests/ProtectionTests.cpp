/*
 * Checks which apps Protection refuses to uninstall, for what reason, and which route a bundle
 * takes out. Each table row of facts becomes an AppIdentity, goes through refusalFor and is
 * compared with the refusal the row expects. One table runs against live roots, the other against
 * roots below a fixture folder. The last test pins the names that refusals and routes have in
 * JSON.
 */
#include "UninstallCore/removal/Protection.h"
#include "platform/json/JSON.h"

#include <gtest/gtest.h>

using namespace uninstall;
using Refusal = Protection::Refusal;

namespace {

// Rows fill this by position, so the order of the fields matters. A row that stops after the ID
// describes an app that is not signed by Apple, comes from another source and is no web app.
struct Facts {
    const char* path;
    const char* bundleID;
    bool appleSigned = false;
    AppSource source = AppSource::other;
    bool webApp = false;
};

// Leaves ownedByRoot at its default, which the route test relies on before it sets the flag
// itself.
AppIdentity protectedApp(const Facts& facts)
{
    AppIdentity identity;
    identity.path = ItemPath(facts.path);
    identity.bundleID = facts.bundleID;
    identity.name = identity.path.name();
    identity.signature.isApple = facts.appleSigned;
    identity.source = facts.source;
    if (facts.webApp)
        identity.webApp = WebApp{};
    return identity;
}

// An expected nullopt means the app may be uninstalled. A failed row does not stop the loop, so
// its message has to carry the path and the ID.
void expectAll(const Protection& protection, std::initializer_list<std::pair<Facts, std::optional<Refusal>>> cases)
{
    for (const auto& [facts, expected] : cases) {
        const auto refusal = protection.refusalFor(protectedApp(facts));
        EXPECT_EQ(refusal, expected) << facts.path << " " << facts.bundleID << " gave "
                                     << (refusal ? rawValue(*refusal) : "no refusal");
    }
}

} // namespace

TEST(Protection, RefusesByTheFirstTestThatHolds)
{
    // The own ID and the ignored ID are spelled in another case than in the rows below, so both
    // comparisons must disregard case.
    const Protection live(Roots::live("/Users/u", "/private/var/folders/zz/x/T", {}), "com.kelvarine.tessary.Uninstall",
                          {"COM.Example.Hidden", "com.apple.Safari"});
    // Several rows meet more than one test and so fix the order: the app itself comes before
    // Apple, Apple before the system folder and the ignored list, and the system folder before the
    // ignored list. /SystemTools passes because /System has to match as a whole path component,
    // not as a prefix of the text.
    expectAll(live,
              {
                  {{"/Applications/Uninstall.app", "com.kelvarine.tessary.uninstall", true}, Refusal::itself},
                  {{"/tmp/Uninstall.app", "COM.KELVARINE.TESSARY.UNINSTALL"}, Refusal::itself},
                  {{"/Applications/Safari.app", "com.apple.Safari", true}, Refusal::apple},
                  {{"/Applications/Pages.app", "com.example.hidden", false, AppSource::apple}, Refusal::apple},
                  {{"/System/Applications/Notes.app", "com.apple.Notes", true}, Refusal::apple},
                  {{"/Applications/Fake.app", "com.apple.fake"}, Refusal::unsignedAppleID},
                  {{"/Applications/Fake.app", "COM.APPLE.Fake"}, Refusal::unsignedAppleID},
                  {{"/Users/u/Applications/Web.app", "com.apple.Safari.WebApp.1234", false, AppSource::other, true},
                   std::nullopt},
                  {{"/Applications/Short.app", "example.short"}, Refusal::notAnID},
                  {{"/Applications/Empty.app", ""}, Refusal::notAnID},
                  {{"/Applications/Dots.app", "com..example"}, Refusal::notAnID},
                  {{"/System/Applications/Tool.app", "com.example.tool"}, Refusal::system},
                  {{"/System/Cryptexes/App/System/Applications/Tool.app", "com.example.tool"}, Refusal::system},
                  {{"/System/Library/CoreServices/Tool.app", "com.example.tool"}, Refusal::system},
                  {{"/System", "com.example.tool"}, Refusal::system},
                  {{"/SystemTools/Tool.app", "com.example.tool"}, std::nullopt},
                  {{"/Applications/Tool.app", "com.example.tool"}, std::nullopt},
                  {{"/Applications/Hidden.app", "com.example.HIDDEN"}, Refusal::ignored},
                  {{"/System/Applications/Hidden.app", "com.example.hidden"}, Refusal::system},
              });
}

TEST(Protection, RootsBelowATestFolderStillGuardTheRealSystemFolder)
{
    // clang-format off
    const Protection fixture(Roots::under(ItemPath("/fixture")), "com.kelvarine.tessary.uninstall", {});
    // Both /fixture/System and the real /System must refuse, while the Applications folders of
    // both stay free.
    expectAll(fixture,
        {
            {{"/fixture/System/Applications/Tool.app", "com.example.tool"}, Refusal::system},
            {{"/fixture/System/Library/Tool.app", "com.example.tool"}, Refusal::system},
            {{"/System/Applications/Tool.app", "com.example.tool"}, Refusal::system},
            {{"/System/Volumes/Data/Tool.app", "com.example.tool"}, Refusal::system},
            {{"/fixture/Applications/Tool.app", "com.example.tool"}, std::nullopt},
            {{"/Applications/Tool.app", "com.example.tool"}, std::nullopt},
        });
    // clang-format on
}

TEST(Protection, ABundleOwnedByRootGoesThroughFinder)
{
    AppIdentity identity = protectedApp({"/Applications/Tool.app", "com.example.tool"});
    EXPECT_EQ(Protection::route(identity), Protection::Route::trash);
    identity.ownedByRoot = true;
    EXPECT_EQ(Protection::route(identity), Protection::Route::finder);
}

TEST(Protection, CodesRefusalsAndRoutesByName)
{
    const std::pair<Refusal, const char*> refusals[] = {
        {Refusal::apple, "apple"},   {Refusal::unsignedAppleID, "unsignedAppleID"},
        {Refusal::system, "system"}, {Refusal::ignored, "ignored"},
        {Refusal::itself, "itself"}, {Refusal::notAnID, "notAnID"}};
    for (const auto& [refusal, name] : refusals) {
        EXPECT_EQ(platform::json::encode(refusal), name);
        EXPECT_EQ(platform::json::decode<Refusal>(platform::JSON(name)), refusal);
    }
    EXPECT_EQ(platform::json::encode(Protection::Route::finder), "finder");
    EXPECT_EQ(routeNamed("trash"), Protection::Route::trash);
    // Decoding is exact about case: "apple" is a refusal, "Apple" throws.
    EXPECT_THROW(platform::json::decode<Refusal>(platform::JSON("Apple")), platform::DecodingError);
}
