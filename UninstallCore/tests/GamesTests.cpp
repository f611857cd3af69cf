/*
 * Covers how installed games are recognised from what their launchers leave on disk, and how apps
 * are marked as JetBrains ones. The first test feeds text straight to the manifest reader. The
 * Steam and Battle.net tests lay out a fixture Mac, list the games found there and turn some of
 * them into findings, which look at the disk once more. The last test reads tool folders from a
 * JSON state file and passes them on to mark the apps that go with them.
 */
#include "UninstallCore/games/Games.h"
#include "UninstallCore/games/JetBrainsToolbox.h"
#include "UninstallCore/games/VDF.h"
#include "testsupport/mac/FixtureMac.h"

#include <gtest/gtest.h>

using namespace uninstall;
using testsupport::FixtureMac;

TEST(VDF, ReadsPairsOfTextsAtEveryDepth)
{
    const char* text = R"("AppState"
{
	"AppID"		"570"
	"name"		"Sample Game"
	// a comment
	"UserConfig"
	{
		"language"		"english"
		"name"		"Later"
	}
	"dangling"		"open)";
    // The text writes AppID but the key is looked up in lower case. Pairs from all depths land in
    // one flat map, which is why the name inside UserConfig replaces the outer one and Sample Game
    // gives way to Later.
    const auto values = VDF::parse(text);
    EXPECT_EQ(values.at("appid"), "570");
    EXPECT_EQ(values.at("language"), "english");
    EXPECT_EQ(values.at("name"), "Later") << "of two equal keys the later wins";
    EXPECT_EQ(values.count("appstate"), 0u) << "a section's name is no key";
    EXPECT_EQ(values.count("dangling"), 0u) << "a text still open at the end is dropped";

    // A backslash before a double quote does not escape it: the text ends there.
    EXPECT_EQ(VDF::tokens(R"("a\" {"b"})"),
              (std::vector<VDF::Token>{std::string("a\\"), VDF::Open{}, std::string("b"), VDF::Close{}}));
    // Text outside quotes yields no token, so only the two braces of { x } remain.
    EXPECT_EQ(VDF::tokens("{ x }"), (std::vector<VDF::Token>{VDF::Open{}, VDF::Close{}}));
    // A quote or a brace followed by a combining mark (U+0301) still counts as itself.
    EXPECT_EQ(VDF::tokens("\"a\"\u0301\"b\" {\u0301 \"c\u0301\" }\u0301"),
              (std::vector<VDF::Token>{std::string("a"), std::string("b"), VDF::Open{}, std::string("c\u0301"),
                                       VDF::Close{}}));
    EXPECT_EQ(VDF::parse("\"installdir\"\u0301\"Game\"\u0301 \"name\" \"Other\"").at("installdir"), "Game");
    // A byte that is not valid UTF-8 turns into U+FFFD and the rest of the text is kept.
    EXPECT_EQ(VDF::tokens("\"a\xff\""), (std::vector<VDF::Token>{std::string("a\uFFFD")}));
}

TEST(Games, ReadsSteamManifests)
{
    FixtureMac mac;
    const ItemPath manifest = mac.steamGame("570", "Sample Game", "Sample");
    // Mixed case in the keys does not matter here either: this manifest counts because its folder,
    // common/Caps, is created next.
    mac.steamManifest("1", "\"AppState\" { \"AppID\" \"1\" \"Name\" \"Caps\" \"InstallDir\" \"Caps\" }");
    mac.folder(Games::steamAppsFolder(mac.roots()).appending("common/Caps"));
    // An installdir has to be the plain name of a folder directly inside common. This rules out
    // the single dot here, the path with a slash in manifest 3 and the double dot in manifest 6,
    // even where the place they lead to exists.
    mac.steamManifest("2", "\"appid\" \"2\" \"name\" \"Dot\" \"installdir\" \".\"");
    mac.steamManifest("3", "\"appid\" \"3\" \"name\" \"Slash\" \"installdir\" \"Sample/inner\"");
    mac.steamManifest("4", "\"appid\" \"4\" \"name\" \"Missing\" \"installdir\" \"Missing\"");
    // Without a name there is no game, although the folder Sample exists. A missing appid, as in
    // manifest 7, is tolerated.
    mac.steamManifest("5", "\"appid\" \"5\" \"installdir\" \"Sample\"");
    mac.steamManifest("6", "\"appid\" \"6\" \"name\" \"Up\" \"installdir\" \"..\"");
    mac.steamManifest("7", "\"name\" \"No ID\" \"installdir\" \"Sample\"");
    // Complete content and an existing folder are not enough: the file name ends in .bak, so this
    // is not taken for a manifest.
    mac.file(Games::steamAppsFolder(mac.roots()).appending("appmanifest_8.acf.bak"),
             "\"appid\" \"8\" \"name\" \"Backup\" \"installdir\" \"Sample\"");
    // Manifest 9 points at this plain file and is dropped, since an install must be a folder.
    mac.file(Games::steamAppsFolder(mac.roots()).appending("common/File"), "not a folder");
    mac.steamManifest("9", "\"appid\" \"9\" \"name\" \"File\" \"installdir\" \"File\"");

    const auto games = Games::steam(mac.roots(), *mac.fs());
    const ItemPath common = Games::steamAppsFolder(mac.roots()).appending("common");
    // Of the ten files written, those for 1, 570 and 7 survive. The order is not by game name, as
    // No ID comes after Sample Game.
    ASSERT_EQ(games.size(), 3u);
    EXPECT_EQ(games[0], (Game{.name = "Caps",
                              .source = AppSource::steam,
                              .folder = common.appending("Caps"),
                              .manifest = manifest.parent().appending("appmanifest_1.acf"),
                              .launcherID = "1"}));
    EXPECT_EQ(games[1], (Game{.name = "Sample Game",
                              .source = AppSource::steam,
                              .folder = common.appending("Sample"),
                              .manifest = manifest,
                              .launcherID = "570"}));
    // This manifest names the same folder as 570, and neither entry displaces the other.
    EXPECT_EQ(games[2].name, "No ID");
    EXPECT_EQ(games[2].launcherID, "");

    const auto findings = Games::findings(games[1], *mac.fs());
    EXPECT_EQ(findings.app.bundleID, "game.steam.570");
    EXPECT_EQ(findings.app.path, games[1].folder);
    EXPECT_EQ(findings.app.name, "Sample Game");
    EXPECT_EQ(findings.app.source, AppSource::steam);
    // The game's folder comes first and its manifest second; both are certain matches, since both
    // belong to the game itself.
    ASSERT_EQ(findings.matches.size(), 2u);
    EXPECT_EQ(findings.matches[0].path, games[1].folder);
    EXPECT_EQ(findings.matches[1].path, manifest);
    for (const Match& match : findings.matches) {
        EXPECT_EQ(match.kind, Kind::game);
        EXPECT_EQ(match.tier, Tier::certain);
        EXPECT_EQ(match.rule, Rule::bundle);
        EXPECT_EQ(match.reason, Reason::theApp());
        EXPECT_EQ(match.size, mac.fs()->size(match.path));
    }
    // With an empty launcherID the identifier ends in the word folder instead of an empty part.
    EXPECT_EQ(Games::findings(games[2], *mac.fs()).app.bundleID, "game.steam.folder");
}

TEST(Games, ReadsOnlyTheStartOfALargeManifestAndRepairsItsText)
{
    FixtureMac mac;
    mac.folder(Games::steamAppsFolder(mac.roots()).appending("common/Big"));
    std::string text = "\"appid\" \"42\" \"name\" \"Big \xff Game\" \"installdir\" \"Big\" ";
    // Pads the text to exactly manifestLimit bytes, so the second name starts at the first byte
    // beyond it. Because the later of two equal keys wins, reading any further would rename the
    // game to Past the limit.
    text += std::string(Games::manifestLimit - text.size(), ' ');
    text += "\"name\" \"Past the limit\"";
    mac.steamManifest("42", text);
    const auto games = Games::steam(mac.roots(), *mac.fs());
    ASSERT_EQ(games.size(), 1u);
    // The three bytes EF BF BD are U+FFFD in UTF-8, standing where the invalid byte FF was.
    EXPECT_EQ(games[0].name, "Big \xEF\xBF\xBD Game");
}

TEST(Games, FindsBattleNetGamesByTheirBuildInfo)
{
    FixtureMac mac;
    const ItemPath game = mac.battleNetGame("Sample");
    // Neither a .build.info inside a folder ending in .app nor a folder without that file makes a
    // game. Other sits in the second applications folder and shows that the search goes past the
    // first.
    mac.file(mac.roots().applications.front().appending("X.app/.build.info"), "x");
    mac.folder(mac.roots().applications.front().appending("Plain"));
    mac.file(mac.roots().applications[1].appending("Other/.build.info"), "x");

    const auto games = Games::battleNet(mac.roots(), *mac.fs());
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0], (Game{.name = "Sample", .source = AppSource::battleNet, .folder = game}));
    EXPECT_EQ(games[1].name, "Other");
    const auto findings = Games::findings(games[0], *mac.fs());
    EXPECT_EQ(findings.app.bundleID, "game.battleNet.folder");
    // A Battle.net game carries no manifest here, so its folder is the sole match.
    ASSERT_EQ(findings.matches.size(), 1u);
    EXPECT_EQ(findings.matches[0].path, game);
    // The findings are checked against the disk when asked for: once the folder has moved away,
    // the game listed earlier yields no matches.
    ASSERT_TRUE(mac.fs()->move(game, ItemPath("/elsewhere")));
    EXPECT_TRUE(Games::findings(games[0], *mac.fs()).matches.empty());
}

TEST(JetBrainsToolbox, MarksTheAppsOfItsToolFolders)
{
    FixtureMac mac;
    std::vector<AppIdentity> apps;
    for (const char* path :
         {"/Users/fixture/Applications/JetBrains/IDEA.app", "/Users/fixture/Applications/JetBrains/CLion.app",
          "/Applications/Fleet.app", "/Applications/Other.app"}) {
        AppIdentity app;
        app.path = ItemPath(path);
        apps.push_back(app);
    }
    const auto sources = [](const std::vector<AppIdentity>& marked) {
        std::vector<AppSource> result;
        for (const auto& app : marked)
            result.push_back(app.source);
        return result;
    };
    // No state file has been written yet, and marking must then hand the apps back unchanged.
    EXPECT_EQ(JetBrainsToolbox::mark(apps, JetBrainsToolbox::tools(mac.roots(), *mac.fs())), apps);

    // Six entries, of which the first two have a usable location. An empty text, a relative path,
    // a number and a missing key are each skipped without spoiling the others.
    mac.toolboxState(R"({"tools":[
        {"installLocation":"/Users/fixture/Applications/JetBrains"},
        {"installLocation":"/Applications/Fleet.app/Contents/bin"},
        {"installLocation":""},
        {"installLocation":"relative/folder"},
        {"installLocation":7},
        {"name":"none"}]})");
    const auto tools = JetBrainsToolbox::tools(mac.roots(), *mac.fs());
    EXPECT_EQ(tools, (std::vector<ItemPath>{ItemPath("/Users/fixture/Applications/JetBrains"),
                                            ItemPath("/Applications/Fleet.app/Contents/bin")}));
    // The relation works in both directions. IDEA.app and CLion.app lie inside a tool folder,
    // while Fleet.app is marked because a tool folder, its Contents/bin, lies inside the app.
    // Other.app has neither and keeps its source.
    const auto jetBrains = AppSource::jetBrains, other = AppSource::other;
    EXPECT_EQ(sources(JetBrainsToolbox::mark(apps, tools)),
              (std::vector<AppSource>{jetBrains, jetBrains, jetBrains, other}));

    // Here tools is an object instead of a list, which gives no tools rather than an error.
    mac.fs()->rewrite(mac.userLibrary("Application Support/JetBrains/Toolbox/state.json").string(), R"({"tools":{}})");
    EXPECT_TRUE(JetBrainsToolbox::tools(mac.roots(), *mac.fs()).empty());
}
