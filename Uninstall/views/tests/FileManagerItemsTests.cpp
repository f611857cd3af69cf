#include "Uninstall/views/Intents/FileManagerItems.h"

#include "testsupport/ChildRun.h"

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

using namespace uninstall::views;

namespace {

LensItem lensAt(const std::string& program, std::optional<std::string> roots = std::nullopt)
{
    return {.program = program,
            .roots = std::move(roots),
            .title = "Review Its Files in Uninstall",
            .id = "com.kelvarine.tessary.uninstall.findersync"};
}

// The line of `text` that starts with `key`, without it; empty when there is none.
std::string lineAfter(const std::string& text, const std::string& key)
{
    const auto at = text.find("\n" + key);
    if (at == std::string::npos)
        return "";
    const auto start = at + 1 + key.size();
    return text.substr(start, text.find('\n', start) - start);
}

} // namespace

TEST(FileManagerItems, QuotesAShellWordSoThatTheShellReadsItBackUnchanged)
{
    const std::pair<std::string, std::string> cases[] = {
        {"/opt/Uninstall.app/Contents/MacOS/Folderlens", "/opt/Uninstall.app/Contents/MacOS/Folderlens"},
        {"/home/me/My Mac", "'/home/me/My Mac'"},
        {"/home/me/it's", "'/home/me/it'\\''s'"},
        {"/a$b`c`\\d\"e", "'/a$b`c`\\d\"e'"},
        {"/100%/Café", "'/100%/Café'"},
        {"~/x", "'~/x'"},
        {"", "''"},
    };
    for (const auto& [word, quoted] : cases)
        EXPECT_EQ(shellWord(word), quoted) << word;
    // The shell itself reads each back as the one word it was, a line end and a blank included.
    for (const std::string word : {"/home/me/it's a \"Mac\"", "/a$(b)`c`\\d*?[e]\n;&|<>#~%", "", " lead"}) {
        const auto printed = testsupport::runToEnd("/bin/sh", {"-c", "printf '%s|' " + shellWord(word)});
        EXPECT_EQ(printed, (std::pair<int, std::string>{0, word + "|"})) << word;
    }
}

TEST(FileManagerItems, EachManagersItemRunsFolderlensOnTheMacOfTheCopyThatInstalledIt)
{
    const LensItem live = lensAt("/opt/U.app/Contents/PlugIns/Folderlens.appex/Contents/MacOS/Folderlens");
    const LensItem demo = lensAt("/home/me/100% Mac's/Folderlens", std::string("/home/me/Demo Mac;1"));
    const std::string lens = "/opt/U.app/Contents/PlugIns/Folderlens.appex/Contents/MacOS/Folderlens";

    const std::string script = nautilusScript(live);
    EXPECT_TRUE(script.starts_with("#!/bin/sh\n")) << script;
    EXPECT_NE(script.find("\n" + lens + " --menu 0 \"$@\" >/dev/null || exit 0\nexec " + lens + " --review \"$@\"\n"),
              std::string::npos)
        << script;
    EXPECT_NE(nautilusScript(demo).find("\nexec '/home/me/100% Mac'\\''s/Folderlens' --roots '/home/me/Demo Mac;1' "
                                        "--review \"$@\"\n"),
              std::string::npos)
        << nautilusScript(demo);

    // Nemo: its own filters, then the menu rule as its condition; "%" doubled before its codes, the
    // list's separator escaped in the list.
    const std::string nemo = nemoAction(live);
    EXPECT_TRUE(nemo.starts_with("[Nemo Action]\nName=Review Its Files in Uninstall\n")) << nemo;
    EXPECT_EQ(lineAfter(nemo, "Exec="), lens + " --review %F");
    EXPECT_EQ(lineAfter(nemo, "Selection="), "s");
    EXPECT_EQ(lineAfter(nemo, "Extensions="), "app;");
    EXPECT_EQ(lineAfter(nemo, "Conditions="), "exec " + lens + " --menu 0 %F;");
    const std::string nemoDemo = nemoAction(demo);
    EXPECT_EQ(lineAfter(nemoDemo, "Exec="), "'/home/me/100%% Mac'\\\\''s/Folderlens' --roots '/home/me/Demo Mac;1' "
                                            "--review %F");
    EXPECT_EQ(lineAfter(nemoDemo, "Conditions="), "exec '/home/me/100%% Mac'\\\\''s/Folderlens' --roots "
                                                  "'/home/me/Demo Mac\\;1' --menu 0 %F;");

    // Dolphin: one local folder, an app being one; the Desktop Entry rules' quoting.
    const std::string dolphin = dolphinServiceMenu(live);
    EXPECT_TRUE(dolphin.starts_with("[Desktop Entry]\nType=Service\n")) << dolphin;
    EXPECT_EQ(lineAfter(dolphin, "MimeType="), "inode/directory;");
    EXPECT_EQ(lineAfter(dolphin, "X-KDE-MaxNumberOfUrls="), "1");
    EXPECT_NE(
        dolphin.find("\n[Desktop Action review]\nName=Review Its Files in Uninstall\nExec=" + lens + " --review %f\n"),
        std::string::npos)
        << dolphin;
    EXPECT_EQ(lineAfter(dolphinServiceMenu(demo), "Exec="),
              "\"/home/me/100%% Mac's/Folderlens\" --roots \"/home/me/Demo Mac;1\" --review %f");
}

TEST(FileManagerItems, ThunarsActionsKeepTheUsersOwnAndHoldOursOnce)
{
    const LensItem lens = lensAt("/opt/A&B <Mac>/Folderlens");
    const auto fresh = thunarActions(std::nullopt, lens);
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(fresh->starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n")) << *fresh;
    // Escaped for XML over the shell's quotes; one selected item ("%f"), shown for folders named so.
    EXPECT_NE(fresh->find("<command>'/opt/A&amp;B &lt;Mac&gt;/Folderlens' --review %f</command>"), std::string::npos)
        << *fresh;
    EXPECT_NE(fresh->find("<patterns>*.app</patterns>"), std::string::npos) << *fresh;
    EXPECT_NE(fresh->find("<directories />"), std::string::npos) << *fresh;
    EXPECT_NE(fresh->find("<unique-id>com.kelvarine.tessary.uninstall.findersync</unique-id>"), std::string::npos);

    // Written once: the file that already holds it as it should be stays as it is.
    EXPECT_FALSE(thunarActions(fresh, lens));
    EXPECT_FALSE(itemText(FileManager::thunar, lens, fresh));

    const std::string users =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n<!-- mine -->\n<action><icon>utilities-terminal"
        "</icon><name>Open Terminal Here</name><unique-id>1-1</unique-id><command>exo-open --working-directory %f "
        "--launch TerminalEmulator</command><description></description><patterns>*</patterns><startup-notify/>"
        "<directories/></action>\n</actions>\n";
    const auto added = thunarActions(users, lens);
    ASSERT_TRUE(added);
    EXPECT_NE(added->find("<!-- mine -->"), std::string::npos) << *added;
    EXPECT_NE(added->find("<command>exo-open --working-directory %f --launch TerminalEmulator</command>"),
              std::string::npos)
        << *added;
    EXPECT_NE(added->find("<startup-notify />"), std::string::npos) << *added;
    EXPECT_LT(added->find("Open Terminal Here"), added->find("findersync")) << *added;
    EXPECT_FALSE(thunarActions(added, lens));

    // The bundle moved: ours is replaced where it stood, the user's stay.
    const auto moved = thunarActions(added, lensAt("/srv/Uninstall.app/Folderlens"));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->find("A&amp;B"), std::string::npos) << *moved;
    EXPECT_NE(moved->find("<command>/srv/Uninstall.app/Folderlens --review %f</command>"), std::string::npos) << *moved;
    EXPECT_NE(moved->find("Open Terminal Here"), std::string::npos) << *moved;
    std::size_t count = 0;
    for (auto at = moved->find("<unique-id>com.kelvarine"); at != std::string::npos;
         at = moved->find("<unique-id>com.kelvarine", at + 1))
        ++count;
    EXPECT_EQ(count, 1u) << *moved;

    // A file it cannot read as Thunar's actions is the user's: left alone.
    const std::string unreadables[] = {"",
                                       "<actions><action>",
                                       "<menu/>",
                                       "not xml",
                                       "<actions/>text",
                                       "text<actions/>",
                                       "<actions/><actions/>",
                                       "<actions/><![CDATA[x]]>",
                                       std::string("<actions/>\0<x/>", 14),
                                       "<actions>\xe9</actions>"};
    for (const std::string& unreadable : unreadables)
        EXPECT_FALSE(thunarActions(unreadable, lens)) << unreadable;
    // A file without a declaration gets none; a character written as a reference reads back as itself.
    const auto bare = thunarActions("<actions><action><unique-id>1</unique-id><command>a&#13;b %f</command>"
                                    "</action></actions>",
                                    lens);
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->starts_with("<actions>")) << *bare;
    pugi::xml_document reread;
    ASSERT_TRUE(reread.load_string(bare->c_str()));
    EXPECT_EQ(std::string(reread.child("actions").child("action").child_value("command")), "a\rb %f") << *bare;
}

TEST(FileManagerItems, GoIntoTheUsersFoldersAndAreWrittenOnlyWhenTheyChange)
{
    const UserFolders folders = UserFolders::of(std::string("/x/data"), std::string("relative"), "/home/me");
    EXPECT_EQ(folders.data, "/x/data");
    EXPECT_EQ(folders.config, "/home/me/.config");
    EXPECT_EQ(UserFolders::of(std::nullopt, std::string(), "/home/me").data, "/home/me/.local/share");
    const LensItem lens = lensAt("/opt/Folderlens");
    const std::tuple<FileManager, std::string, std::string, bool> cases[] = {
        {FileManager::nautilus, "nautilus", "/x/data/nautilus/scripts/Review Its Files in Uninstall", true},
        {FileManager::nemo, "nemo", "/x/data/nemo/actions/com.kelvarine.tessary.uninstall.findersync.nemo_action",
         false},
        {FileManager::dolphin, "dolphin", "/x/data/kio/servicemenus/com.kelvarine.tessary.uninstall.findersync.desktop",
         true},
        {FileManager::thunar, "thunar", "/home/me/.config/Thunar/uca.xml", false},
    };
    for (const auto& [manager, program, file, executable] : cases) {
        EXPECT_EQ(managerProgram(manager), program);
        EXPECT_EQ(itemFile(manager, lens, folders), file);
        EXPECT_EQ(itemIsExecutable(manager), executable) << program;
        const auto text = itemText(manager, lens, std::nullopt);
        ASSERT_TRUE(text) << program;
        EXPECT_FALSE(itemText(manager, lens, text)) << program;
        EXPECT_TRUE(itemText(manager, lensAt("/moved/Folderlens"), text)) << program;
    }
    LensItem slashed = lens;
    slashed.title = "Review/Open";
    EXPECT_EQ(itemFile(FileManager::nautilus, slashed, folders), "/x/data/nautilus/scripts/Review-Open");
}

// The cases of Thunar's fuzzing: a program path that is not UTF-8 would break the user's whole file, a
// carriage return would read back as a line feed. Only the shell script carries such a path.
TEST(FileManagerItems, WriteNoItemWhoseFileCannotCarryItsPathsAndLeaveTheUsersFileAsItIs)
{
    const std::string users =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n<action>\n\t<icon>utilities-terminal</icon>\n\t<name>"
        "Open Terminal Here</name>\n\t<submenu></submenu>\n\t<unique-id>1700000000000000-1</unique-id>\n\t<command>"
        "exo-open --working-directory %f --launch TerminalEmulator</command>\n\t<description>Example for a custom "
        "action</description>\n\t<range></range>\n\t<patterns>*</patterns>\n\t<startup-notify/>\n\t<directories/>\n"
        "</action>\n</actions>\n";
    const std::pair<std::string, std::optional<std::string>> refused[] = {
        {"/opt/caf\xe9/Uninstall.app/Contents/PlugIns/Folderlens.appex/Contents/MacOS/Folderlens", std::nullopt},
        {"/opt/a\rb/Folderlens", std::nullopt},
        {"/opt/a\u0085b/Folderlens", std::nullopt},
        {"/opt/Folderlens", std::string("/home/me/\x01Mac")},
        {"/opt/Folderlens", std::string("/home/me/\xc3")},
    };
    for (const auto& [program, roots] : refused) {
        const LensItem lens = lensAt(program, roots);
        EXPECT_FALSE(thunarActions(users, lens)) << program;
        EXPECT_FALSE(thunarActions(std::nullopt, lens)) << program;
        for (const auto manager : {FileManager::nemo, FileManager::dolphin, FileManager::thunar}) {
            EXPECT_FALSE(itemCarries(manager, lens)) << program;
            EXPECT_FALSE(itemText(manager, lens, std::nullopt)) << program;
        }
        EXPECT_TRUE(itemCarries(FileManager::nautilus, lens));
        const auto script = itemText(FileManager::nautilus, lens, std::nullopt);
        ASSERT_TRUE(script);
        std::string printed;
        for (const auto& word : std::vector<std::string>{program, "--roots", roots.value_or("")})
            printed += word + "|";
        EXPECT_EQ(testsupport::runToEnd("/bin/sh", {"-c", "printf '%s|' " + shellWord(program) + " --roots " +
                                                              shellWord(roots.value_or(""))}),
                  (std::pair<int, std::string>{0, printed}));
    }
    // Thunar's reader takes back what is written, the user's action as it was.
    const LensItem lens = lensAt("/home/me/My Mac/100%/Folderlens", std::string("/home/me/My Mac"));
    const auto written = thunarActions(users, lens);
    ASSERT_TRUE(written);
    EXPECT_NE(written->find("<command>'/home/me/My Mac/100%%/Folderlens' --roots '/home/me/My Mac' --review %f"
                            "</command>"),
              std::string::npos)
        << *written;
    EXPECT_NE(written->find("<command>exo-open --working-directory %f --launch TerminalEmulator</command>"),
              std::string::npos);
}

TEST(FileManagerItems, AreTakenAwayAgainLeavingTheUsersOwn)
{
    const LensItem lens = lensAt("/opt/Folderlens", std::string("/home/me/Demo Mac"));
    const std::string users = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n<!-- mine -->\n<action><name>"
                              "Mine</name><unique-id>1-1</unique-id><command>x %f</command></action>\n</actions>\n";
    const auto added = thunarActions(users, lens);
    ASSERT_TRUE(added);
    const auto without = thunarActionsWithout(*added, lens.id);
    ASSERT_TRUE(without);
    EXPECT_EQ(without->find("findersync"), std::string::npos) << *without;
    EXPECT_NE(without->find("<!-- mine -->"), std::string::npos) << *without;
    EXPECT_NE(without->find("<command>x %f</command>"), std::string::npos) << *without;
    // Nothing of ours in it, or no list of actions: left as it is.
    for (const std::string& other : {users, std::string("<menu/>"), std::string("not xml")})
        EXPECT_FALSE(thunarActionsWithout(other, lens.id)) << other;

    // Our script by its comment, whichever program it starts; the user's script of the same name stays.
    EXPECT_TRUE(isOurItemFile(FileManager::nautilus, lens, nautilusScript(lensAt("/elsewhere/Folderlens"))));
    EXPECT_FALSE(isOurItemFile(FileManager::nautilus, lens, "#!/bin/sh\necho mine\n"));
    EXPECT_TRUE(isOurItemFile(FileManager::nemo, lens, "anything"));
    EXPECT_TRUE(isOurItemFile(FileManager::dolphin, lens, "anything"));
    EXPECT_FALSE(isOurItemFile(FileManager::thunar, lens, *added));
}
