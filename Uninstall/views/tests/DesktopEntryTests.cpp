#include "Uninstall/views/Intents/DesktopEntry.h"

#include "testsupport/ChildRun.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

using namespace uninstall::views;
namespace fs = std::filesystem;

namespace {

// The value of the first line of `text` that starts with `key`.
std::string entryLineAfter(const std::string& text, const std::string& key)
{
    const auto at = text.find("\n" + key);
    if (at == std::string::npos)
        return "";
    const auto start = at + 1 + key.size();
    return text.substr(start, text.find('\n', start) - start);
}

// A program that prints the arguments it was started with, each ended by a NUL byte.
fs::path recorder(const testsupport::TempFolder& folder, const std::string& name)
{
    const fs::path path = folder.write(name, "#!/bin/sh\nfor a; do printf '%s\\0' \"$a\"; done\n");
    fs::permissions(path, fs::perms::owner_all);
    return path;
}

std::string recorded(const std::vector<std::string>& arguments)
{
    std::string text;
    for (const auto& argument : arguments)
        text.append(argument).push_back('\0');
    return text;
}

} // namespace

TEST(DesktopEntry, LeavesPlainArgumentsPlainAndQuotesWhatTheRulesReserve)
{
    struct Case {
        std::string argument;
        std::string value;
    };
    const Case cases[] = {
        {"/opt/Uninstall.app/Contents/MacOS/Uninstall", "/opt/Uninstall.app/Contents/MacOS/Uninstall"},
        {"/home/me/100%/Mac", "/home/me/100%%/Mac"},
        {"/home/me/My Mac", "\"/home/me/My Mac\""},
        {"/a$b", "\"/a\\\\$b\""},
        {"/a\"b", "\"/a\\\\\"b\""},
        {"/a\\b", "\"/a\\\\\\\\b\""},
        {"/a'b%", "\"/a'b%%\""},
        {"~/Mac", "\"~/Mac\""},
        {"", "\"\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(execArgument(c.argument), c.value) << c.argument;
}

TEST(DesktopEntry, TellsWhatADesktopFileCarriesAndWhatTheGenericOpenerReadsAsItIs)
{
    const std::tuple<std::string, bool, bool> cases[] = {
        {"/home/me/.local/share/com.example/start", true, true},
        {"/home/me/My Mac/Mac", true, false},
        {"/home/me/a%b/Mac", true, false},
        {"/home/me/Café", true, false},
        {"/home/me/a*b", true, false},
        {"/opt/\001ctl/U", false, false},
        {"/r/\x7f", false, false},
        {"/opt/a\rb/Folderlens", false, false},
        {"/opt/a\tb", false, false},
        {"/opt/\xff\xfe/U", false, false},
        {"/r/\xc3", false, false},
        {"/opt/a\u0085b", false, false},
        {"/opt/a\u00a0b", true, false},
        {"", true, false},
    };
    for (const auto& [text, carries, plain] : cases) {
        EXPECT_EQ(carriesInDesktopFiles(text), carries) << text;
        EXPECT_EQ(isPlainPath(text), plain) << text;
    }
}

TEST(DesktopEntry, OpensTheSchemeThroughItsLauncherWhichStartsTheProgramOnTheMacItWasStartedOn)
{
    const fs::path launcher = launcherFile("/home/me/.local/share", "com.kelvarine.tessary.uninstall");
    EXPECT_EQ(launcher, "/home/me/.local/share/com.kelvarine.tessary.uninstall/start");
    const auto entry = desktopEntry("Uninstall", launcher);
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->starts_with("[Desktop Entry]\nType=Application\nName=Uninstall\n")) << *entry;
    EXPECT_EQ(entryLineAfter(*entry, "Exec="), launcher.string() + " %u");
    EXPECT_EQ(entryLineAfter(*entry, "MimeType="), "x-scheme-handler/harrowly-uninstall;");
    // The shortcuts as the entry's actions, under the shortcuts' own titles, each switch one the program
    // reads back; no desktop asks for the name the first one wants: it goes blank, not missing.
    EXPECT_EQ(entryLineAfter(*entry, "Actions="), "uninstall-named;find-leftovers;remove-leftovers;");
    const std::tuple<std::string, std::string, std::string> actions[] = {
        {"uninstall-named", "Uninstall an App", "--uninstall-named \"\""},
        {"find-leftovers", "Find Leftovers", "--find-leftovers"},
        {"remove-leftovers", "Remove Leftovers", "--remove-leftovers"},
    };
    for (const auto& [id, name, arguments] : actions) {
        const std::string group =
            "\n[Desktop Action " + id + "]\nName=" + name + "\nExec=" + launcher.string() + " " + arguments + "\n";
        EXPECT_NE(entry->find(group), std::string::npos) << id << "\n" << *entry;
    }
    // A data folder with a blank or a "%" is quoted as the rules ask, for the shell, which no reader
    // looks for elsewhere; one that no desktop file carries gives none.
    EXPECT_EQ(entryLineAfter(*desktopEntry("Uninstall", "/home/me/My 100% Data/x/start"), "Exec="),
              "/bin/sh \"/home/me/My 100%% Data/x/start\" %u");
    for (const std::string data : {"/home/\x01/x/start", "/home/\xe9t\xe9/x/start", "/home/a\nb/x/start"})
        EXPECT_FALSE(desktopEntry("Uninstall", data)) << data;

    EXPECT_EQ(launcherScript("/opt/U.app/Contents/MacOS/Uninstall", std::nullopt),
              "#!/bin/sh\n# Written by Uninstall at its start for its desktop entry, which starts it through this "
              "file.\nexec /opt/U.app/Contents/MacOS/Uninstall \"$@\"\n");
    EXPECT_TRUE(launcherScript("/opt/U/Uninstall", std::string("/home/me/My Mac/Mac"))
                    .ends_with("\nexec /opt/U/Uninstall --roots '/home/me/My Mac/Mac' \"$@\"\n"));
}

// The launcher carries every path a program and a Mac can have to the program, the cases of the
// desktop entry's fuzzing too (a control character, bytes that are not UTF-8), which no desktop file
// could; the shell reads it back.
TEST(DesktopEntry, TheLauncherStartsTheProgramOnItsMacWhateverTheirPathsHold)
{
    const testsupport::TempFolder folder;
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"opt/\001ctl/U", std::string("/r/\x7f")},
        {"opt/\xff\xfe/U", std::string("/r/\xc3")},
        {"My Mac/Uninstall", std::string("/home/me/My Mac/Mac")},
        {"a%b/Uninstall", std::string("/home/me/a%b/Mac")},
        {"it's \"$HOME\" `x` \\ *?/U", std::string("/a\rb\n;|&<>#~")},
        {"plain/Uninstall", std::nullopt},
    };
    for (const auto& [program, roots] : cases) {
        const fs::path started = recorder(folder, program);
        const fs::path launcher = folder.write("start", launcherScript(started, roots));
        std::vector<std::string> expected;
        if (roots)
            expected = {"--roots", *roots};
        expected.push_back("harrowly-uninstall://app?path=/Applications/A%20B.app");
        expected.push_back("");
        const auto run = testsupport::runToEnd("/bin/sh", {launcher.string(), expected[expected.size() - 2], ""});
        EXPECT_EQ(run, (std::pair<int, std::string>{0, recorded(expected)})) << program;
    }
}

// The entry as the desktop's own tools read it: the validator passes it, and GLib's launcher starts the
// program through the launcher with the URL, the program and the Mac lying where no Exec could name them.
TEST(DesktopEntry, TheDesktopsToolsPassTheEntryAndStartTheProgramThroughIt)
{
    const testsupport::TempFolder folder;
    const fs::path program = recorder(folder, "Mac\001Apps/a%b c/Uninstall");
    const std::string roots = "/home/me/\xffMy Mac/Mac";
    for (const std::string data : {"data", "My 100% Data"}) {
        const fs::path launcher = folder.write(data + "/com.example.uninstall/start", launcherScript(program, roots));
        EXPECT_EQ(launcher, launcherFile(folder / data, "com.example.uninstall"));
        fs::permissions(launcher, fs::perms::owner_all);
        const auto entry = desktopEntry("Uninstall", launcher);
        ASSERT_TRUE(entry) << data;
        const fs::path file = folder.write(data + ".desktop", *entry);
        EXPECT_EQ(testsupport::runToEnd("/usr/bin/desktop-file-validate", {file.string()}),
                  (std::pair<int, std::string>{0, ""}))
            << *entry;
        if (!fs::exists("/usr/bin/gio"))
            continue;
        const std::string url = "harrowly-uninstall://app?path=/Applications/It%27s%20An%20App.app";
        // The launcher ends once it has started the program, which writes what it was given on the
        // output it took from it.
        testsupport::ChildRun gio("/usr/bin/gio", {"launch", file.string(), url});
        EXPECT_EQ(gio.wait(30), 0);
        EXPECT_EQ(gio.outputToEnd(30), recorded({"--roots", roots, url})) << *entry;
    }
}

TEST(DesktopEntry, TakesItsDefaultOutOfTheUsersListOnlyWhileItNamesOurs)
{
    const std::string type = "x-scheme-handler/harrowly-uninstall";
    const std::string ours = "com.example.uninstall.desktop";
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"[Default Applications]\ntext/plain=gedit.desktop\nx-scheme-handler/harrowly-uninstall=com.example.uninstall."
         "desktop\n\n[Added Associations]\nx-scheme-handler/harrowly-uninstall=com.example.uninstall.desktop;\n",
         "[Default Applications]\ntext/plain=gedit.desktop\n\n[Added Associations]\n"},
        {"[Default Applications]\nx-scheme-handler/harrowly-uninstall=com.example.uninstall.desktop;other.desktop;",
         "[Default Applications]\nx-scheme-handler/harrowly-uninstall=other.desktop;"},
        {"[Default Applications]\nx-scheme-handler/harrowly-uninstall=other.desktop;com.example.uninstall.desktop\n",
         "[Default Applications]\nx-scheme-handler/harrowly-uninstall=other.desktop\n"},
        // The shapes GLib reads as well: blanks around "=" and after a group's header, the lines indented.
        {"[Default Applications] \nx-scheme-handler/harrowly-uninstall = com.example.uninstall.desktop\n",
         "[Default Applications] \n"},
        {"  [Default Applications]\t\n\tx-scheme-handler/harrowly-uninstall\t=\tcom.example.uninstall.desktop;a;\n",
         "  [Default Applications]\t\n\tx-scheme-handler/harrowly-uninstall\t=\ta;\n"},
        // The user chose another program since, or the key is another type's, or in another group; a
        // blank or a CR that ends the file after the name makes another name to GLib.
        {"[Default Applications]\nx-scheme-handler/harrowly-uninstall=other.desktop\n", std::nullopt},
        {"[Default Applications]\nx-scheme-handler/harrowly-uninstall2=com.example.uninstall.desktop\n", std::nullopt},
        {"[Removed Associations]\nx-scheme-handler/harrowly-uninstall=com.example.uninstall.desktop\n", std::nullopt},
        {"[Default Applications]x\nx-scheme-handler/harrowly-uninstall=com.example.uninstall.desktop\n", std::nullopt},
        {"[Default Applications] \xbf\xbf\nx-scheme-handler/harrowly-uninstall=com.example.uninstall.desktop\n",
         "[Default Applications] \xbf\xbf\n"},
        {"[Default Applications]\nx-scheme-handler/harrowly-uninstall=com.example.uninstall.desktop \n", std::nullopt},
        {"[Default Applications]\r\nx-scheme-handler/harrowly-uninstall=com.example.uninstall.desktop\r", std::nullopt},
        {"[Default Applications]\nx-scheme-handler/harrowly-uninstall\v=com.example.uninstall.desktop\n", std::nullopt},
        {"", std::nullopt},
        // The rest of a list stays as written, an empty entry of the user's too.
        {"[Default Applications]\nx-scheme-handler/harrowly-uninstall =com.example.uninstall.desktop;;\n",
         "[Default Applications]\nx-scheme-handler/harrowly-uninstall =;\n"},
        // A list written with CRLF line ends keeps them, ours gone all the same.
        {"[Default Applications]\r\ntext/plain=gedit.desktop\r\nx-scheme-handler/harrowly-uninstall=com.example."
         "uninstall.desktop\r\n\r\n[Added Associations]\r\nx-scheme-handler/harrowly-uninstall=other.desktop;com."
         "example.uninstall.desktop;\r\n",
         "[Default Applications]\r\ntext/plain=gedit.desktop\r\n\r\n[Added Associations]\r\nx-scheme-handler/"
         "harrowly-uninstall=other.desktop;\r\n"},
    };
    for (const auto& [list, without] : cases)
        EXPECT_EQ(mimeAppsWithout(list, type, ours), without) << list;
}

namespace {

// The default GLib gives the scheme, as `gio mime` tells it, for a list in a configuration folder of
// the test's own and the entries "ours.desktop" and "other.desktop" in its data folder; empty for none.
std::string gioDefault(const testsupport::TempFolder& home, const std::optional<std::string>& list)
{
    std::error_code ignored;
    fs::remove(home / "config/mimeapps.list", ignored);
    if (list)
        home.write("config/mimeapps.list", *list);
    const auto [status, output] = testsupport::runToEnd(
        "/usr/bin/env",
        {"XDG_DATA_HOME=" + (home / "data").string(), "XDG_CONFIG_HOME=" + (home / "config").string(),
         "XDG_DATA_DIRS=" + (home / "none").string(), "/usr/bin/gio", "mime", "x-scheme-handler/harrowly-uninstall"});
    const std::string said = "Default application for “x-scheme-handler/harrowly-uninstall”: ";
    if (status != 0 || !output.starts_with(said))
        return "";
    return output.substr(said.size(), output.find('\n') - said.size());
}

} // namespace

// Made the scheme's default as GLib reads the user's list, and taken away again: the default the user
// had is the default again, the list byte for byte as it was wherever it held the type or the group.
TEST(DesktopEntry, MakesItselfTheDefaultAndGivesBackTheUsersOwn)
{
    const std::string type = "x-scheme-handler/harrowly-uninstall";
    const testsupport::TempFolder home;
    for (const char* entry : {"ours", "other"})
        home.write(std::string("data/applications/") + entry + ".desktop",
                   std::string("[Desktop Entry]\nType=Application\nName=") + entry +
                       "\nExec=/bin/true %u\nMimeType=x-scheme-handler/harrowly-uninstall;\n");
    struct Case {
        std::optional<std::string> list;
        std::optional<std::string> set;
        bool givenBack;
    };
    const Case cases[] = {
        {std::nullopt, "[Default Applications]\nx-scheme-handler/harrowly-uninstall=ours.desktop;\n", false},
        {"[Default Applications]\nx-scheme-handler/harrowly-uninstall=other.desktop\n",
         "[Default Applications]\nx-scheme-handler/harrowly-uninstall=ours.desktop;other.desktop\n", true},
        {"[Default Applications] \ntext/plain=gedit.desktop\n\n[Added Associations]\nx=y;\n",
         "[Default Applications] \nx-scheme-handler/harrowly-uninstall=ours.desktop;\ntext/plain=gedit.desktop\n\n"
         "[Added Associations]\nx=y;\n",
         true},
        {"# mine\r\n[Default Applications]\r\nx-scheme-handler/harrowly-uninstall = other.desktop\r\n",
         "# mine\r\n[Default Applications]\r\nx-scheme-handler/harrowly-uninstall = ours.desktop;other.desktop\r\n",
         true},
        // GLib takes the last of two, the desktop's own tool the first: ours goes before both.
        {"[Default Applications]\nx-scheme-handler/harrowly-uninstall=gone.desktop\n[Default Applications]\n"
         "x-scheme-handler/harrowly-uninstall=other.desktop;\n",
         "[Default Applications]\nx-scheme-handler/harrowly-uninstall=ours.desktop;gone.desktop\n[Default "
         "Applications]\nx-scheme-handler/harrowly-uninstall=ours.desktop;other.desktop;\n",
         true},
        {"[Added Associations]\nx-scheme-handler/harrowly-uninstall=other.desktop;",
         "[Added Associations]\nx-scheme-handler/harrowly-uninstall=other.desktop;\n[Default Applications]\n"
         "x-scheme-handler/harrowly-uninstall=ours.desktop;\n",
         false},
        // Already the default.
        {"[Default Applications]\nx-scheme-handler/harrowly-uninstall=ours.desktop;other.desktop;\n", std::nullopt,
         false},
    };
    for (const Case& c : cases) {
        const std::string before = gioDefault(home, c.list);
        const auto set = mimeAppsWithDefault(c.list, type, "ours.desktop");
        EXPECT_EQ(set, c.set) << c.list.value_or("<none>");
        const std::string now = set ? *set : *c.list;
        EXPECT_EQ(gioDefault(home, now), "ours.desktop") << now;
        const auto without = mimeAppsWithout(now, type, "ours.desktop");
        ASSERT_TRUE(without) << now;
        if (c.givenBack) {
            EXPECT_EQ(without, c.list) << now;
        }
        if (set) {
            EXPECT_EQ(gioDefault(home, *without), before) << *without;
        }
    }
    // A last line ended by a CR keeps it: GLib drops a CR only before a line feed.
    EXPECT_EQ(
        mimeAppsWithDefault("[Added Associations]\nx=y\r", type, "ours.desktop"),
        "[Added Associations]\nx=y\r\r\n[Default Applications]\nx-scheme-handler/harrowly-uninstall=ours.desktop;\n");
    // The desktop's own tool reads the default so too, where it reads the list at all.
    home.write("config/mimeapps.list",
               *mimeAppsWithDefault("[Default Applications]\nx-scheme-handler/harrowly-uninstall=other.desktop\n", type,
                                    "ours.desktop"));
    EXPECT_EQ(testsupport::runToEnd("/usr/bin/env", {"-u", "XDG_CURRENT_DESKTOP", "-u", "DESKTOP_SESSION", "-u",
                                                     "DISPLAY", "XDG_DATA_HOME=" + (home / "data").string(),
                                                     "XDG_CONFIG_HOME=" + (home / "config").string(),
                                                     "XDG_DATA_DIRS=" + (home / "none").string(), "/usr/bin/xdg-mime",
                                                     "query", "default", type}),
              (std::pair<int, std::string>{0, "ours.desktop\n"}));
}

TEST(DesktopEntry, LiesInTheUsersApplicationsFolder)
{
    EXPECT_EQ(applicationsFolder(std::string("/x/data"), "/home/me"), "/x/data/applications");
    // A relative or empty value is no folder by the rules: the default stands.
    EXPECT_EQ(applicationsFolder(std::string("data"), "/home/me"), "/home/me/.local/share/applications");
    EXPECT_EQ(applicationsFolder(std::string(), "/home/me"), "/home/me/.local/share/applications");
    EXPECT_EQ(applicationsFolder(std::nullopt, "/home/me"), "/home/me/.local/share/applications");
    EXPECT_EQ(desktopEntryName("com.kelvarine.tessary.uninstall"), "com.kelvarine.tessary.uninstall.desktop");
}
