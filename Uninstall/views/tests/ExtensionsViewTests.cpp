/*
 * Checks what the extensions pane shows: the order of its list, the texts of a row, the notes
 * beside it, and which of its states it is in. Two helpers build made-up extensions and key them
 * by path, the form in which the sort, the sync note and the model take them. The first three
 * tests pass values straight to functions and compare what comes back. The last drives a model
 * held by a scene, where each step starts from the state the one before it left.
 */
#include "Uninstall/views/ExtensionsView/ExtensionsView.h"

#include "Uninstall/views/tests/AppsScene.h"

#include <gtest/gtest.h>

using namespace uninstall;
using namespace uninstall::views;
using viewtests::AppsScene;

namespace {

// The name serves as the id too, and each profile adds one path and one folder name, so the two
// lists stay the same length. Three profiles give "Profile 0" to "Profile 2".
BrowserExtension browserExtension(Browser browser, const std::string& name, int profiles = 1, std::int64_t size = 2048)
{
    BrowserExtension extension;
    extension.browser = browser;
    extension.id = name;
    extension.name = name;
    for (int profile = 0; profile < profiles; ++profile) {
        const std::string folder = "Profile " + std::to_string(profile);
        // Browser, profile and name all go into the path, so "Same" in Chrome and "Same" in
        // Firefox get different keys in the map below.
        extension.paths.push_back(ItemPath("/Users/fixture/Library/" + std::string(rawValue(browser)) + "/" + folder +
                                           "/Extensions/" + name));
        extension.profiles.push_back(folder);
    }
    extension.size = size;
    return extension;
}

// Keyed by what path() gives. emplace keeps the first of two extensions with the same path and
// drops the later one without a word, so a test's extensions must differ in browser or name.
std::map<ItemPath, BrowserExtension> extensionsByPath(const std::vector<BrowserExtension>& extensions)
{
    std::map<ItemPath, BrowserExtension> byPath;
    for (const BrowserExtension& extension : extensions)
        byPath.emplace(extension.path(), extension);
    return byPath;
}

} // namespace

TEST(ExtensionsPane, ListsByNameAsTheFinderSortsThenByBrowser)
{
    const auto extensions = extensionsByPath({
        browserExtension(Browser::firefox, "Same"),
        browserExtension(Browser::chrome, "Zeta 10"),
        browserExtension(Browser::chrome, "Same"),
        browserExtension(Browser::brave, "Zeta 9"),
        browserExtension(Browser::arc, "alpha"),
    });
    std::vector<std::string> order;
    for (const BrowserExtension* extension : sortedExtensions(extensions))
        order.push_back(extension->name + " " + std::string(displayName(extension->browser)));
    // Plain byte order would put "Zeta 10" before "Zeta 9" and "alpha" after both; here case
    // doesn't count and digits compare as numbers. The two named "Same" are told apart by browser,
    // Chrome first, though Firefox was given first.
    EXPECT_EQ(order,
              (std::vector<std::string>{"alpha Arc", "Same Chrome", "Same Firefox", "Zeta 9 Brave", "Zeta 10 Chrome"}));
}

TEST(ExtensionsPane, RowsNameTheBrowserAndItsProfiles)
{
    // Sizes count in powers of ten: 1,500,000 bytes read "1.5 MB", where units of 1,024 would give
    // about 1.4.
    const BrowserExtension one = browserExtension(Browser::chrome, "Blocker", 1, 1'500'000);
    const BrowserExtension three = browserExtension(Browser::chrome, "Reader", 3);
    EXPECT_EQ(extensionRow(one, {one.path()}),
              (ExtensionRowFacts{.path = one.path(),
                                 .name = "Blocker",
                                 .browser = "Chrome",
                                 .profiles = "In 1 Chrome profile",
                                 .size = "1.5 MB",
                                 .ticked = true,
                                 .label = "\u2068Blocker\u2069, In 1 Chrome profile"}));
    // The ticked set holds only the other extension's path, so this row must come out unticked.
    const ExtensionRowFacts row = extensionRow(three, {one.path()});
    EXPECT_EQ(row.profiles, "In 3 Chrome profiles");
    EXPECT_FALSE(row.ticked);
    // A name that overrides the direction, or reads from right to left, keeps that to itself: the
    // profiles line after it in the spoken label reads as it would without it.
    for (const std::string name : {"Blocker\u202E", "\u0645\u062D\u0631\u0631"})
        EXPECT_EQ(extensionRow(browserExtension(Browser::chrome, name), {}).label,
                  "\u2068" + name + "\u2069, In 1 Chrome profile");
}

TEST(ExtensionsPane, NotesFollowTheStuckBrowsersAndThePlansFirstExtension)
{
    EXPECT_EQ(stillOpenNote({}), std::nullopt);
    EXPECT_EQ(stillOpenNote({{.name = "Chrome", .path = std::nullopt, .ids = {}}}),
              "\u2068Chrome\u2069 is still open. It may be asking you to save.");
    // A second browser changes the verb and the pronoun as well as the list of names.
    EXPECT_EQ(stillOpenNote({{.name = "Chrome", .path = std::nullopt, .ids = {}},
                             {.name = "Brave", .path = std::nullopt, .ids = {}}}),
              "\u2068Chrome\u2069 and \u2068Brave\u2069 are still open. They may be asking you to save.");

    const BrowserExtension brave = browserExtension(Browser::brave, "Blocker");
    const auto extensions = extensionsByPath({brave});
    // Only the path is filled in, as the note finds the extension, and through it the browser to
    // name, by looking that path up among the known ones.
    AppIdentity planned;
    planned.path = brave.path();
    EXPECT_EQ(syncNote(Plan(Purpose::uninstall, {planned}, {}), extensions),
              "Quit Brave first. If you sign in to Brave with sync on, it may install the extension again. Remove it "
              "in Brave too to stop that.");
    // No note without a plan, with a plan that holds no apps, or with one whose path isn't in the
    // map.
    EXPECT_EQ(syncNote(std::nullopt, extensions), std::nullopt);
    EXPECT_EQ(syncNote(Plan(Purpose::uninstall, {}, {}), extensions), std::nullopt);
    planned.path = ItemPath("/Users/fixture/gone");
    EXPECT_EQ(syncNote(Plan(Purpose::uninstall, {planned}, {}), extensions), std::nullopt)
        << "an extension no longer known";
}

TEST(ExtensionsPane, ATogglesTicksAndAResultOfTheAreaGoesWithIt)
{
    AppsScene scene({});
    const BrowserExtension chrome = browserExtension(Browser::chrome, "Blocker");
    scene->extensionsArea().setKnown(extensionsByPath({chrome}));
    EXPECT_EQ(extensionsPane(*scene), ExtensionsPane::list);
    // The extension set above is still known, so the pane shows that a result of this area takes
    // precedence over the list.
    scene->result.set(
        Outcome{.run = {}, .putBack = std::nullopt, .area = Area::extensions, .stayed = std::nullopt, .retry = {}});
    EXPECT_EQ(extensionsPane(*scene), ExtensionsPane::result);

    toggleExtension(*scene, chrome.path());
    EXPECT_EQ(scene->extensionTicks(), (UninstallModel::PathSet{chrome.path()}));
    EXPECT_EQ(extensionsPane(*scene), ExtensionsPane::list) << "any tick change drops the area's result";
    // The second toggle of the same path takes the tick back, and with no tick left there is no
    // plan either.
    toggleExtension(*scene, chrome.path());
    EXPECT_TRUE(scene->extensionTicks().empty());
    EXPECT_FALSE(scene->extensionPlan());

    // With no result and no known extensions, the pane has neither to show and falls to its empty
    // state.
    scene->extensionsArea().setKnown({});
    EXPECT_EQ(extensionsPane(*scene), ExtensionsPane::nothing);
}
