/*
 * Checks the menu item at three levels: the `Folderlens` class over a selection held in memory,
 * `Command::run` by comparing its whole answer, and the built program run as a child process, with
 * its output, status and calls of the opener. Expected addresses are made with `uninstall::WayIn`,
 * so the tests hold the program to what Uninstall reads instead of to a URL spelled out here. The
 * child runs put a fake xdg-open on the search path, which records how it was called. The home
 * folder is /Users/ann throughout, except under "--roots", where the laid-out Mac has its own.
 */
#include "Folderlens/Command.h"
#include "Folderlens/Folderlens.h"

#include "UninstallCore/wayin/WayIn.h"
#include "testsupport/ChildRun.h"
#include "testsupport/Environment.h"
#include "testsupport/FakeTools.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using folderlens::Folderlens;
using folderlens::MenuKind;

// The file manager's side kept in memory: it remembers the folders the lens asks about and answers
// with whatever selection the test has put in it.
class HeldSelection : public folderlens::FinderSyncController {
public:
    void setDirectoryURLs(std::vector<platform::URL> given) override { folders = std::move(given); }
    std::optional<std::vector<platform::URL>> selectedItemURLs() const override { return selected; }
    std::vector<platform::URL> folders;
    // Empty until a test fills it, which stands for "no selection is known"; a known selection of
    // no items is an empty vector instead, and the tests need both.
    std::optional<std::vector<platform::URL>> selected;
};

// A lens wired to a held selection and to a list of the URLs it opens. The order of the members
// matters: `controller` has to exist before `lens` is built from it. The callback holds `this`, so
// a scene is made in place and not copied or moved; a copy's lens would still write into the first
// scene's `opened`.
struct LensScene {
    std::shared_ptr<HeldSelection> controller = std::make_shared<HeldSelection>();
    std::vector<std::string> opened;
    Folderlens lens{controller, "/Users/ann", Folderlens::commandEnglish,
                    [this](const platform::URL& url) { opened.push_back(url.string()); }};

    // Replaces the selection with file URLs of these paths.
    void select(const std::vector<std::string>& paths)
    {
        // Done before the loop so that an empty list of paths still gives a known, empty
        // selection; it also drops what an earlier call selected.
        controller->selected.emplace();
        for (const auto& path : paths)
            controller->selected->push_back(platform::URL::fileURL(path));
    }
};

} // namespace

// The constructor alone sets the folders, so no selection is needed. The two cover both ways of
// joining: the top "/" already ends in a slash and gives "/Applications", while "/Users/ann" gets
// one added before "Applications".
TEST(Folderlens, AsksAboutBothApplicationsFolders)
{
    LensScene scene;
    // Stops the test here on a wrong count, as the lines below index both entries.
    ASSERT_EQ(scene.controller->folders.size(), 2u);
    EXPECT_EQ(scene.controller->folders[0].filePath(), "/Applications");
    EXPECT_EQ(scene.controller->folders[1].filePath(), "/Users/ann/Applications");
}

// The item needs the items' menu, exactly one selected item and a name with something before the
// extension "app"; the refused rows each break one of these.
TEST(Folderlens, OffersItsItemForOneAppInTheItemsMenuOnly)
{
    struct Case {
        MenuKind kind;
        std::vector<std::string> selection;
        bool offered;
    };
    // "My App.app/" is offered because the trailing slash is taken off before the name is cut out;
    // otherwise the name after the last slash would be empty. In ".app" the last dot is at index
    // 0, so the name counts as having no extension. "Foo.APP" fails as the letter case is compared
    // exactly, and "Utilities" has no dot at all.
    const Case cases[] = {
        {MenuKind::itemsMenu, {"/Applications/Foo.app"}, true},
        {MenuKind::itemsMenu, {"/Users/ann/Applications/My App.app/"}, true},
        {MenuKind::containerMenu, {"/Applications/Foo.app"}, false},
        {MenuKind::sidebarMenu, {"/Applications/Foo.app"}, false},
        {MenuKind::toolbarMenu, {"/Applications/Foo.app"}, false},
        {MenuKind::itemsMenu, {"/Applications/Foo.app", "/Applications/Bar.app"}, false},
        {MenuKind::itemsMenu, {"/Applications/Foo.APP"}, false},
        {MenuKind::itemsMenu, {"/Applications/Notes.txt"}, false},
        {MenuKind::itemsMenu, {"/Applications/Utilities"}, false},
        {MenuKind::itemsMenu, {"/Applications/.app"}, false},
        {MenuKind::itemsMenu, {}, false},
    };
    // A new scene for each row, so that no selection carries over from the row before.
    for (const auto& c : cases) {
        LensScene scene;
        scene.select(c.selection);
        const auto title = scene.lens.menu(c.kind);
        EXPECT_EQ(title.has_value(), c.offered) << static_cast<int>(c.kind) << " " << c.selection.size();
        // `value_or` lets the rows without a title pass here; the line above has already judged
        // whether there should be one.
        EXPECT_EQ(title.value_or("Review Its Files in Uninstall"), "Review Its Files in Uninstall");
    }
    // `select` is not called, so the controller knows no selection, unlike the last row above,
    // whose selection is known but empty.
    LensScene unknown;
    EXPECT_FALSE(unknown.lens.menu(MenuKind::itemsMenu));
}

// `review` takes the first item and leaves the rest, even for two items, where `menu` would offer
// nothing: it does not ask `menu` first.
TEST(Folderlens, OpensUninstallAtTheFirstItemByAURLItReadsBack)
{
    // Names with characters that have a meaning of their own in a URL ("&", "+", "=", "#", "%",
    // "?"), a space and a letter outside ASCII. Left unescaped, the "&" in "A&B+C=D#.app" would
    // end the path's value in the query and the "#" would start a fragment.
    for (const std::string path : {"/Applications/Foo.app", "/Applications/My App.app", "/Applications/A&B+C=D#.app",
                                   "/Applications/100% ?x.app", "/Applications/Café.app"}) {
        LensScene scene;
        scene.select({path, "/Applications/Other.app"});
        scene.lens.review();
        ASSERT_EQ(scene.opened.size(), 1u) << path;
        // Parsed again from its text, as Uninstall gets a string from the opener and not this
        // program's URL object.
        const auto url = platform::URL::parse(scene.opened.front());
        ASSERT_TRUE(url) << scene.opened.front();
        EXPECT_EQ(uninstall::WayIn::parse(*url), uninstall::WayIn::path(uninstall::ItemPath(path))) << url->string();
        // Reading back as the same path would also hold for another spelling of the address; this
        // pins the text itself.
        EXPECT_EQ(scene.opened.front(), uninstall::WayIn::path(uninstall::ItemPath(path)).url().string());
    }
    // `review` is tried first with no known selection, then with an empty one. Both have to return
    // before the first item is looked at, as there is none.
    LensScene none;
    none.lens.review();
    none.select({});
    none.lens.review();
    EXPECT_TRUE(none.opened.empty());
}

// `menu`, `review` and `reviewURL` have to agree on each path. `menu` asks `reviewURL` before it
// gives the title, so an offered item is one whose click opens something.
TEST(Folderlens, OffersOnlyAnAppWhosePathItsClickCarries)
{
    // Uninstall reads a path back only when it is UTF-8, no longer than the Mac opens and free of "."
    // and ".." parts; the item would be a click that does nothing.
    const std::string notUTF8 = std::string("/\xff/Foo.app");
    // 14 bytes of "/Applications/", 1100 of the name and 4 of ".app" make 1118, which is refused;
    // the row with 1000 makes 1018 and is accepted. The limit lies between the two.
    const std::string tooLong = "/Applications/" + std::string(1100, 'x') + ".app";
    // The byte "\xff" occurs nowhere in UTF-8, and "\xe9" would have to be followed by two
    // continuation bytes but meets a ".". The last row is a complete three-byte sequence, so it is
    // carried although it is an unusual name.
    const std::pair<std::string, bool> cases[] = {
        {notUTF8, false},
        {"/Applications/Caf\xe9.app", false},
        {tooLong, false},
        {"/Applications/" + std::string(1000, 'x') + ".app", true},
        {"/Applications/\xe2\x80\xa8.app", true},
    };
    // The messages show the first 40 bytes of the path, enough to tell the rows apart without
    // printing a name of a thousand letters.
    for (const auto& [path, offered] : cases) {
        LensScene scene;
        scene.select({path});
        EXPECT_EQ(scene.lens.menu(MenuKind::itemsMenu).has_value(), offered) << path.substr(0, 40);
        scene.lens.review();
        EXPECT_EQ(scene.opened.size(), offered ? 1u : 0u) << path.substr(0, 40);
        EXPECT_EQ(Folderlens::reviewURL(path).has_value(), offered) << path.substr(0, 40);
    }
    // Given straight to `reviewURL`, as some are not absolute paths. The length 21 counts the NUL:
    // 14 bytes of folder, then "F", the NUL, "o" and ".app". Without it the string would end at
    // the NUL and the row would test "/Applications/F".
    const std::string refused[] = {"", "Applications/Foo.app", "/Applications/./Foo.app", "/Applications/../Foo.app",
                                   std::string("/Applications/F\0o.app", 21)};
    for (const auto& path : refused)
        EXPECT_FALSE(Folderlens::reviewURL(path)) << path;
}

// `Command` compares all its fields, so a row also fails when the right answer comes with
// something more, such as a URL opened beside an error. The current folder and the home are passed
// in, so nothing here depends on where the test runs.
TEST(FolderlensCommand, ReadsTheCommandLineAndCountsAPathItCannotPlaceAsNoSelection)
{
    const std::string title = Folderlens::commandEnglish;
    const auto way = [](const std::string& path) { return uninstall::WayIn::path(uninstall::ItemPath(path)).url(); };
    // `current` without a value stands for a current folder that has been removed.
    struct Case {
        std::vector<std::string> arguments;
        std::optional<std::string> current;
        folderlens::Command expected;
    };
    // Builds an expected answer with the five fields named, so that each row states what must stay
    // empty as well as what is set.
    const auto answer = [](std::string printed, std::optional<platform::URL> opened, bool help,
                           std::optional<std::string> error, int status) {
        folderlens::Command made;
        made.printed = std::move(printed);
        made.opened = std::move(opened);
        made.help = help;
        made.error = std::move(error);
        made.status = status;
        return made;
    };
    const auto shows = [&](std::string printed) { return answer(std::move(printed), std::nullopt, false, {}, 0); };
    const auto opens = [&](platform::URL url) { return answer("", std::move(url), false, {}, 0); };
    // The message alone, without the program's name or the usage: `main` adds both when it prints
    // the error.
    const auto mistake = [&](std::string why) { return answer("", std::nullopt, false, std::move(why), 2); };
    // `nothing` and `noMenu` differ only in the status. The same missing selection ends "--review"
    // in 0, as there is nothing to do, and "--menu" in 1, as there is no item to show.
    const folderlens::Command nothing = answer("", std::nullopt, false, {}, 0);
    const folderlens::Command noMenu = answer("", std::nullopt, false, {}, 1);
    const folderlens::Command asksHelp = answer("", std::nullopt, true, {}, 0);
    // Paths are made plain before they are placed: "../Applications/./Foo.app" in "/Users" becomes
    // "/Applications/Foo.app", while "../Foo.app" in "/Applications" becomes "/Foo.app" and lies
    // outside. Folders are compared by whole parts, so "/Applications Old" is not inside
    // "/Applications", and neither is "/Applications" itself. One empty or outside path drops the
    // whole selection, even beside a good one. Under "--roots /m/Mac" the home given to `run` no
    // longer counts; the user's folder is "/m/Mac/Users/fixture".
    const Case cases[] = {
        // A command line it cannot follow: the usage says what it takes.
        {{}, "/", mistake("a command is wanted")},
        {{"--help"}, "/", asksHelp},
        {{"--roots", "/m/Mac", "--help"}, "/", asksHelp},
        {{"--bogus"}, "/", mistake("unknown switch --bogus")},
        {{"Foo.app"}, "/Applications", mistake("unknown command Foo.app")},
        {{"--folders"}, "/", shows("/Applications\n/Users/ann/Applications\n")},
        {{"--menu", "0", "/Applications/Foo.app"}, "/", shows(title + "\n")},
        {{"--menu", "2", "/Applications/Foo.app"}, "/", noMenu},
        {{"--menu", "4", "/Applications/Foo.app"}, "/", mistake("--menu wants a <kind> from 0 to 3")},
        {{"--menu", "00", "/Applications/Foo.app"}, "/", mistake("--menu wants a <kind> from 0 to 3")},
        {{"--menu", "x", "/Applications/Foo.app"}, "/", mistake("--menu wants a <kind> from 0 to 3")},
        {{"--menu"}, "/", mistake("--menu wants a <kind> from 0 to 3")},
        // Only paths follow the command: what begins as a switch does is refused, and a path that begins so
        // is written from its folder.
        {{"--menu", "0", "--help"}, "/Applications", mistake("only paths follow the command, not --help")},
        {{"--review", "--bogus.app"}, "/Applications", mistake("only paths follow the command, not --bogus.app")},
        {{"--review", "./--bogus.app"}, "/Applications", opens(way("/Applications/--bogus.app"))},
        {{"--review", "-x.app"}, "/Applications", opens(way("/Applications/-x.app"))},
        {{"--folders", "--frobnicate"}, "/", mistake("only paths follow the command, not --frobnicate")},
        {{"--roots", "/m/Mac", "--review", "/m/Mac/Applications/Q.app", "--frobnicate"},
         "/",
         mistake("only paths follow the command, not --frobnicate")},
        {{"--menu", "0", "/Applications/Foo.app", "--"}, "/", mistake("only paths follow the command, not --")},
        {{"--menu", "0"}, "/", noMenu},
        {{"--review"}, "/", nothing},
        {{"--review", "/Applications/Foo.app", "/Applications/Bar.app"}, "/", opens(way("/Applications/Foo.app"))},
        {{"--unknown", "/Applications/Foo.app"}, "/", mistake("unknown switch --unknown")},
        // A relative path lies in the current folder, once made plain.
        {{"--menu", "0", "Foo.app"}, "/Applications", shows(title + "\n")},
        {{"--review", "../Applications/./Foo.app"}, "/Users", opens(way("/Applications/Foo.app"))},
        // An empty path, or a relative one with the current folder gone: no selection at all.
        {{"--review", ""}, "/Applications", nothing},
        {{"--menu", "0", ""}, "/Applications", noMenu},
        {{"--review", "", "/Applications/Foo.app"}, "/Applications", nothing},
        {{"--menu", "0", "Foo.app"}, std::nullopt, noMenu},
        {{"--review", "Foo.app"}, std::nullopt, nothing},
        {{"--review", "/Applications/Foo.app"}, std::nullopt, opens(way("/Applications/Foo.app"))},
        // An app under a folder whose name is not UTF-8.
        {{"--menu", "0", "/Applications/\xff/Foo.app"}, "/", noMenu},
        {{"--review", "/Applications/\xff/Foo.app"}, "/", nothing},
        // Finder asks only about what lies in the observed folders, at any depth, and the file
        // managers ask about anything: an item elsewhere is no selection.
        {{"--menu", "0", "/Applications/Utilities/Foo.app"}, "/", shows(title + "\n")},
        {{"--menu", "0", "/Users/ann/Applications/Foo.app"}, "/", shows(title + "\n")},
        {{"--menu", "0", "/Users/ann/Downloads/Foo.app"}, "/", noMenu},
        {{"--menu", "0", "/Applications Old/Foo.app"}, "/", noMenu},
        {{"--menu", "0", "/Applications"}, "/", noMenu},
        {{"--review", "/Users/ann/Downloads/Foo.app"}, "/", nothing},
        {{"--review", "/Applications/Foo.app", "/tmp/Bar.app"}, "/", nothing},
        {{"--menu", "0", "../Foo.app"}, "/Applications", noMenu},
        // A Mac laid out in a folder: its Applications folders, not the disk's.
        {{"--roots", "/m/Mac", "--folders"}, "/", shows("/m/Mac/Applications\n/m/Mac/Users/fixture/Applications\n")},
        {{"--roots", "/m/Mac/", "--menu", "0", "/m/Mac/Applications/Foo.app"}, "/", shows(title + "\n")},
        {{"--roots", "/m/Mac", "--menu", "0", "/Applications/Foo.app"}, "/", noMenu},
        {{"--roots", "/m/Mac", "--review", "/m/Mac/Users/fixture/Applications/A B.app"},
         "/",
         opens(way("/m/Mac/Users/fixture/Applications/A B.app"))},
        {{"--roots", "Mac", "--menu", "0", "/Applications/Foo.app"},
         "/",
         mistake("--roots wants an absolute <folder>")},
        {{"--roots", "/m/Mac"}, "/", mistake("a command is wanted")},
        {{"--roots"}, "/", mistake("--roots wants an absolute <folder>")},
    };
    for (const auto& c : cases) {
        // The command line joined again, to name the failing row.
        std::string shown;
        for (const auto& argument : c.arguments)
            shown += argument + " ";
        EXPECT_EQ(folderlens::Command::run(c.arguments, "/Users/ann", c.current, title), c.expected) << shown;
    }
}

// Runs the program itself, so that what `main` adds is covered too: the home folder from the
// system, the title from the string table, the exit status and the start of the opener.
TEST(FolderlensProgram, AnswersAsTheFileManagersExtensionAndOpensThroughTheDesktopsOpener)
{
    testsupport::TempFolder tools;
    testsupport::installFakeTool("xdg-open", tools.path());
    // The search path holds the fake tool's folder alone, so the desktop's real opener cannot be
    // found and started. This is also why the shell and rmdir below are named by their full paths.
    const testsupport::ScopedEnvironment environment{{"PATH", tools.string()}, {"HOME", "/Users/ann"}};

    EXPECT_EQ(testsupport::runToEnd(FOLDERLENS_PROGRAM, {"--folders"}),
              (std::pair<int, std::string>{0, "/Applications\n/Users/ann/Applications\n"}));
    // A menu without the item ends in 1, for the file managers that decide by a command's status.
    const std::pair<std::vector<std::string>, std::pair<int, std::string>> menus[] = {
        {{"--menu", "0", "/Applications/Foo.app"}, {0, "Review Its Files in Uninstall\n"}},
        {{"--roots", "/m", "--menu", "0", "/m/Applications/Foo.app"}, {0, "Review Its Files in Uninstall\n"}},
        {{"--menu", "1", "/Applications/Foo.app"}, {1, ""}},
        {{"--menu", "3", "/Applications/Foo.app"}, {1, ""}},
        {{"--menu", "0", "/Applications/A.app", "/Applications/B.app"}, {1, ""}},
        {{"--menu", "0", "/Applications/Foo.APP"}, {1, ""}},
        {{"--menu", "0", "/Applications/Notes.txt"}, {1, ""}},
        {{"--menu", "0", "/tmp/Foo.app"}, {1, ""}},
        {{"--roots", "/m", "--menu", "0", "/Applications/Foo.app"}, {1, ""}},
        {{"--menu", "0"}, {1, ""}},
        {{"--menu", "x", "/Applications/Foo.app"}, {2, ""}},
        {{"--review", "/Applications/Notes.txt"}, {0, ""}},
    };
    for (const auto& [arguments, answer] : menus)
        EXPECT_EQ(testsupport::runToEnd(FOLDERLENS_PROGRAM, arguments), answer)
            << arguments[1] << " " << arguments.back();

    EXPECT_EQ(testsupport::runToEnd(FOLDERLENS_PROGRAM, {"--review"}).first, 0);
    // Paths that cannot be made absolute end in no selection, not in an abort.
    EXPECT_EQ(testsupport::runToEnd(FOLDERLENS_PROGRAM, {"--review", ""}), (std::pair<int, std::string>{0, ""}));
    EXPECT_EQ(testsupport::runToEnd(FOLDERLENS_PROGRAM, {"--menu", "0", ""}), (std::pair<int, std::string>{1, ""}));
    // For a program started in a folder that no longer exists: `currentFolder` then gives nothing,
    // and a relative path cannot be placed.
    testsupport::TempFolder gone;
    // The shell enters "x", removes it while standing in it, then becomes the program. The "sh"
    // after the script fills `$0`, so `"$@"` starts at "--menu" or "--review". The `&&` keep the
    // program from starting if the folder could not be entered or removed.
    const std::string inGoneFolder = "cd '" + gone.string() + "/x' && /bin/rmdir '" + gone.string() + "/x' && exec '" +
                                     FOLDERLENS_PROGRAM + "' \"$@\"";
    gone.folder("x");
    EXPECT_EQ(testsupport::runToEnd("/bin/sh", {"-c", inGoneFolder, "sh", "--menu", "0", "Foo.app"}),
              (std::pair<int, std::string>{1, ""}));
    // Made again, as the run before removed it.
    gone.folder("x");
    EXPECT_EQ(testsupport::runToEnd("/bin/sh", {"-c", inGoneFolder, "sh", "--review", "Foo.app"}),
              (std::pair<int, std::string>{0, ""}));
    // Has to stand before the next run, the first one meant to open something: nothing up to here
    // may have called the opener.
    EXPECT_TRUE(testsupport::fakeToolCalls(tools.path()).empty());
    // The "&" must reach the opener escaped and inside a single argument. The status is 0 whatever
    // becomes of the opener, so its call is checked separately below.
    EXPECT_EQ(testsupport::runToEnd(FOLDERLENS_PROGRAM, {"--review", "/Applications/A&B.app"}).first, 0);
    // The opener runs on its own; its call is there once it has started.
    std::vector<std::string> calls;
    // Looks every 20 ms, at most 250 times, about 5 seconds in all, and stops at the first
    // recorded call. If none comes, `calls` stays empty and the comparison below fails instead of
    // hanging.
    for (int waited = 0; waited < 5000 && calls.empty(); waited += 20) {
        calls = testsupport::fakeToolCalls(tools.path());
        if (calls.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const std::string expected = uninstall::WayIn::path(uninstall::ItemPath("/Applications/A&B.app")).url().string();
    // One call and no more, recorded as the tool's name, a space and its argument.
    EXPECT_EQ(calls, std::vector<std::string>{"xdg-open " + expected});
}

// Folderlens started by hand: "--help" prints its usage, and a command line it cannot follow is told on
// the standard error with the usage, ending in 2; what the file managers' items run still answers.
TEST(FolderlensProgram, PrintsItsUsageAndRefusesACommandLineItCannotFollow)
{
    testsupport::TempFolder temp;
    testsupport::installFakeTool("xdg-open", temp.folder("tools"));
    const testsupport::ScopedEnvironment environment{{"PATH", (temp / "tools").string()}, {"HOME", "/Users/ann"}};
    // `runToEnd` gives back the status and one output, so the standard error goes to a file of its
    // own and is read from there.
    const std::filesystem::path errors = temp / "errors";
    // Runs the program through a shell and returns its status, standard output and standard error.
    const auto run = [&](const std::vector<std::string>& arguments) {
        // The program's path becomes the script's `$0` and the error file its `$1`; after `shift`,
        // `"$@"` is the arguments alone. For {"--bogus"} the shell thus runs the program with
        // "--bogus" and nothing else. `2>` empties the file first, so no message stays from an
        // earlier run, and `exec` makes the program's status the shell's.
        std::vector<std::string> shell{"-c", "errors=$1; shift; exec \"$0\" \"$@\" 2>\"$errors\"", FOLDERLENS_PROGRAM,
                                       errors.string()};
        shell.insert(shell.end(), arguments.begin(), arguments.end());
        const auto [status, output] = testsupport::runToEnd("/bin/sh", shell);
        return std::tuple<int, std::string, std::string>{status, output, testsupport::contentOf(errors)};
    };
    // The usage is taken from the program and serves as the expected text in the rows below, so
    // its wording can change without changing them.
    const auto [helpStatus, usage, helpErrors] = run({"--help"});
    EXPECT_EQ(helpStatus, 0);
    EXPECT_TRUE(usage.starts_with("Usage: Folderlens ")) << usage;
    // Pins the parts of the usage a reader needs, whatever the text around them says.
    for (const char* known : {"--roots <folder>", "--folders", "--menu <kind> <path>...", "--review <path>..."})
        EXPECT_NE(usage.find(known), std::string::npos) << known;
    EXPECT_EQ(helpErrors, "");
    // Arguments, status, standard output, standard error. A mistake puts the usage on the standard
    // error and leaves the standard output empty, so a file manager reading a title does not get
    // the usage for one; "--help" does the reverse.
    const std::tuple<std::vector<std::string>, int, std::string, std::string> cases[] = {
        {{}, 2, "", "Folderlens: a command is wanted\n" + usage},
        {{"--bogus"}, 2, "", "Folderlens: unknown switch --bogus\n" + usage},
        {{"--menu"}, 2, "", "Folderlens: --menu wants a <kind> from 0 to 3\n" + usage},
        {{"--roots", "relative", "--folders"}, 2, "", "Folderlens: --roots wants an absolute <folder>\n" + usage},
        {{"--roots", "/m", "--help"}, 0, usage, ""},
        {{"--roots", "/m", "--review", "/m/Applications/Q.app", "--frobnicate"},
         2,
         "",
         "Folderlens: only paths follow the command, not --frobnicate\n" + usage},
        {{"--folders", "--frobnicate"}, 2, "", "Folderlens: only paths follow the command, not --frobnicate\n" + usage},
        {{"--menu", "0", "--help"}, 2, "", "Folderlens: only paths follow the command, not --help\n" + usage},
        // What the items of the file managers run, a selection of none included.
        {{"--menu", "0", "/Applications/Foo.app"}, 0, "Review Its Files in Uninstall\n", ""},
        {{"--roots", "/m", "--menu", "0"}, 1, "", ""},
        {{"--review"}, 0, "", ""},
    };
    for (const auto& [arguments, status, output, said] : cases) {
        std::string shown;
        for (const auto& argument : arguments)
            shown += argument + " ";
        EXPECT_EQ(run(arguments), std::make_tuple(status, output, said)) << shown;
    }
    // One refused row names a proper app before "--frobnicate": a mistake later in the command
    // line must keep that app from being opened.
    EXPECT_TRUE(testsupport::fakeToolCalls(temp / "tools").empty());
}
