/*
 * Checks LoginItem against real desktop entry files: a test registers a program, switches an item
 * on or off, then reads the autostart folder back. ConfigHome points that folder at a temporary
 * place, so the user's own entries are not touched. An entry counts as the application's own
 * through the identifier line inside it, not through its file name. Registered helpers are shared
 * by all LoginItem objects and so outlast the test that registered them.
 */
#include "TessaryUI/MacCalls/LoginItem.h"

#include "platform/log/Log.h"
#include "testsupport/Environment.h"
#include "testsupport/FakeTools.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using tessary::ui::LoginItem;
using tessary::ui::Opener;
using Kind = LoginItem::Error::Kind;
using Status = LoginItem::Status;
namespace fs = std::filesystem;

namespace {

// A temporary $XDG_CONFIG_HOME for as long as it lives.
struct ConfigHome {
    // The folder must be declared first, because the environment's initialiser reads its path and
    // members are built in declaration order.
    testsupport::TempFolder folder;
    testsupport::ScopedEnvironment environment{{"XDG_CONFIG_HOME", folder.string()}};
    fs::path entry(const std::string& id) const { return folder / "autostart" / (id + ".desktop"); }
};

// Replaces the first match only. The text must hold the searched string, or replace throws
// std::out_of_range.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    text.replace(text.find(from), from.size(), to);
    return text;
}

} // namespace

TEST(LoginItem, TurnsAHelperOnAndOffThroughItsOwnEntryOnly)
{
    ConfigHome config;
    LoginItem::registerHelper("com.example.app.trashwatch", "/opt/My Apps/Binsentry");
    const LoginItem items(false, "com.example.app", "/opt/My Apps/Uninstall");
    const fs::path helper = config.entry("com.example.app.trashwatch");

    EXPECT_FALSE(items.isOn("com.example.app.trashwatch"));
    ASSERT_TRUE(items.set("com.example.app.trashwatch", true));
    const std::string text = testsupport::contentOf(helper);
    EXPECT_NE(text.find("\nExec=\"/opt/My Apps/Binsentry\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nX-Tessary-Identifier=com.example.app.trashwatch\n"), std::string::npos) << text;
    EXPECT_TRUE(items.isOn("com.example.app.trashwatch"));

    // Turned off in the desktop's settings: no longer on, and turning it on leaves the user's choice.
    config.folder.write("autostart/com.example.app.trashwatch.desktop", text + "Hidden=true\n");
    EXPECT_FALSE(items.isOn("com.example.app.trashwatch"));
    // Success does not mean the item is now on: isOn still follows the user's Hidden mark
    // afterwards.
    ASSERT_TRUE(items.set("com.example.app.trashwatch", true));
    EXPECT_FALSE(items.isOn("com.example.app.trashwatch"));
    ASSERT_TRUE(items.set("com.example.app.trashwatch", false));
    EXPECT_FALSE(fs::exists(helper));
    ASSERT_TRUE(items.set("com.example.app.trashwatch", false)) << "an entry that is not there is off already";

    // Another program's entry of the same name is never changed.
    const std::string theirs = "[Desktop Entry]\nType=Application\nExec=/usr/bin/theirs\n";
    // The file name is right but there is no X-Tessary-Identifier line, so turning on must not
    // overwrite it and turning off must not delete it.
    config.folder.write("autostart/com.example.app.trashwatch.desktop", theirs);
    EXPECT_FALSE(items.isOn("com.example.app.trashwatch"));
    for (const bool on : {false, true}) {
        const auto changed = items.set("com.example.app.trashwatch", on);
        ASSERT_FALSE(changed);
        EXPECT_EQ(changed.error().kind, Kind::notOurs);
        EXPECT_EQ(testsupport::contentOf(helper), theirs);
    }

    // Well formed but never registered, hence notFound and not invalidIdentifier.
    const auto unknown = items.set("com.example.app.other", true);
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error().kind, Kind::notFound);
    EXPECT_NE(unknown.error().description.find("not found"), std::string::npos);
}

TEST(LoginItem, StartsAHelperWithItsArgumentsEachQuotedAsOne)
{
    ConfigHome config;
    LoginItem::registerHelper("com.example.app.trashwatch", "/opt/Binsentry",
                              {"--watch", "/Macs/My Mac/Users/ann/.Trash", "$HOME", "100%"});
    const LoginItem items(false, "com.example.app", "/opt/Uninstall");
    ASSERT_TRUE(items.set("com.example.app.trashwatch", true));
    const std::string text = testsupport::contentOf(config.entry("com.example.app.trashwatch"));
    // Quoting turns $HOME into \$HOME, and the value's own string escape doubles that backslash,
    // so the file holds \\$HOME. The percent sign is doubled because a single one starts a field
    // code in Exec.
    EXPECT_NE(text.find("\nExec=\"/opt/Binsentry\" \"--watch\" \"/Macs/My Mac/Users/ann/.Trash\" \"\\\\$HOME\" "
                        "\"100%%\"\n"),
              std::string::npos)
        << text;
    LoginItem::registerHelper("com.example.app.trashwatch", "/opt/Binsentry");
}

// The cases of the desktop entry's fuzzing: an Exec holding a control character or bytes that are not
// UTF-8 is one no reader takes back (GLib reads no Exec at all); nothing is written, the entry that was
// there stays, and the log says why.
TEST(LoginItem, WritesNoEntryWhoseProgramOrArgumentsItCannotCarry)
{
    ConfigHome config;
    const LoginItem items(false, "com.example.app", "/opt/Uninstall");
    const fs::path helper = config.entry("com.example.app.trashwatch");
    // A good entry goes in first, so the loop can show that refusals leave it unchanged.
    LoginItem::registerHelper("com.example.app.trashwatch", "/opt/Binsentry", {"--watch", "/Macs/Mac/.Trash"});
    ASSERT_TRUE(items.set("com.example.app.trashwatch", true));
    const std::string before = testsupport::contentOf(helper);
    std::vector<platform::LogEntry> logged;
    const auto sink = platform::log::setSink([&](const platform::LogEntry& entry) { logged.push_back(entry); });
    // Each row spoils one side only. \xff and \xfe occur nowhere in UTF-8, \xc3 needs a
    // continuation byte but meets a slash, and U+0085 is valid UTF-8 yet a control character, so
    // checking the encoding alone is not enough.
    const std::pair<std::string, std::string> refused[] = {
        {"/opt/\001ctl/Binsentry", "/r/.Trash"},  {"/opt/Binsentry", "/r/\x7f/.Trash"},
        {"/opt/\xff\xfe/Binsentry", "/r/.Trash"}, {"/opt/Binsentry", "/r/\xc3/.Trash"},
        {"/opt/a\rb/Binsentry", "/r/.Trash"},     {"/opt/Binsentry", "/r/a\u0085b/.Trash"},
    };
    for (const auto& [program, trash] : refused) {
        LoginItem::registerHelper("com.example.app.trashwatch", program, {"--watch", trash});
        const auto changed = items.set("com.example.app.trashwatch", true);
        ASSERT_FALSE(changed) << program << " " << trash;
        EXPECT_EQ(changed.error().kind, Kind::notWritten);
        EXPECT_NE(changed.error().description.find("not UTF-8"), std::string::npos) << changed.error().description;
        EXPECT_EQ(testsupport::contentOf(helper), before);
    }
    platform::log::setSink(sink);
    // One log entry per refused row. An ASSERT is needed, since front() on an empty vector is
    // undefined.
    ASSERT_EQ(logged.size(), std::size(refused));
    EXPECT_NE(logged.front().message.find(helper.string()), std::string::npos) << logged.front().message;
    // Turning it off needs no path.
    EXPECT_TRUE(items.set("com.example.app.trashwatch", false));
    EXPECT_FALSE(fs::exists(helper));
    LoginItem::registerHelper("com.example.app.trashwatch", "/opt/Binsentry");
}

TEST(LoginItem, ReadsTheApplicationsOwnEntryAsOnOffOrAwaitingApproval)
{
    ConfigHome config;
    const LoginItem items(false, "com.example.app", "/opt/Uninstall.app/Contents/MacOS/uninstall");
    const fs::path own = config.entry("com.example.app");
    EXPECT_EQ(items.status(), Status::off);
    ASSERT_TRUE(items.setOpenAtLogin(true));
    EXPECT_EQ(items.status(), Status::on);
    const std::string text = testsupport::contentOf(own);
    // Either key alone marks the entry as switched off. Each round starts from the saved text, so
    // the marks do not add up.
    for (const char* off : {"Hidden=true", "X-GNOME-Autostart-enabled=false"}) {
        config.folder.write("autostart/com.example.app.desktop", text + off + "\n");
        EXPECT_EQ(items.status(), Status::needsApproval) << off;
        ASSERT_TRUE(items.setOpenAtLogin(true));
        EXPECT_EQ(items.status(), Status::needsApproval) << off << ": left to the user";
    }
    // Marked for another identifier, or not in the entry's group: not ours.
    config.folder.write("autostart/com.example.app.desktop",
                        replaced(text, "X-Tessary-Identifier=com.example.app", "X-Tessary-Identifier=com.other"));
    EXPECT_EQ(items.status(), Status::off);
    // The identifier is right but stands in the wrong group, so searching the whole file for the
    // line would not do.
    config.folder.write("autostart/com.example.app.desktop",
                        "[Other]\nX-Tessary-Identifier=com.example.app\n[Desktop Entry]\nExec=x\n");
    EXPECT_EQ(items.status(), Status::off);
    // Our own text must be back first, because an entry that is not ours would not be deleted.
    config.folder.write("autostart/com.example.app.desktop", text);
    ASSERT_TRUE(items.setOpenAtLogin(false));
    EXPECT_FALSE(fs::exists(own));
    EXPECT_EQ(items.status(), Status::off);
}

TEST(LoginItem, RefusesIdentifiersThatCouldNameAnotherFile)
{
    ConfigHome config;
    // An identifier becomes both a file name and a line of the entry, so separators, a leading
    // dash or dot, empty parts, spaces and line breaks are refused.
    const char* invalid[] = {"../x", "a/b", "-v", "", ".hidden", "a..b", "a.", "a b", "a\nb"};
    for (const char* id : invalid) {
        EXPECT_FALSE(LoginItem::isBundleIdentifier(id)) << id;
        // Registered all the same, so that the refusal comes from the identifier's form and not
        // from an unknown helper.
        LoginItem::registerHelper(id, "/opt/helper");
        const LoginItem items(false, id, "/opt/app");
        for (const auto& changed : {items.set(id, true), items.setOpenAtLogin(true)}) {
            ASSERT_FALSE(changed) << id;
            EXPECT_EQ(changed.error().kind, Kind::invalidIdentifier) << id;
        }
        EXPECT_EQ(items.status(), Status::off);
        EXPECT_FALSE(items.isOn(id));
    }
    // The refusal has to come before the autostart folder is made, not just before the file is
    // written.
    EXPECT_FALSE(fs::exists(config.folder / "autostart")) << "nothing was written";
    for (const char* id : {"com.example.app", "com.example.app.trashwatch", "K7W2P9RX4D.com.example-x", "a"})
        EXPECT_TRUE(LoginItem::isBundleIdentifier(id)) << id;
}

TEST(LoginItem, QuotesTheProgramAsTheDesktopEntryRulesAsk)
{
    // The expected values are raw strings and show the characters as they stand in the file. A
    // backslash is doubled by the quoting and again by the value's escape, giving four. A line
    // break is escaped once, and a plain path is quoted too.
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/My Apps/x", R"("/opt/My Apps/x")"},
        {"/usr/bin/x", R"("/usr/bin/x")"},
        {R"(/opt/a"b)", R"("/opt/a\\"b")"},
        {"/opt/$HOME/`x`", R"("/opt/\\$HOME/\\`x\\`")"},
        {R"(/opt/back\slash)", R"("/opt/back\\\\slash")"},
        {"/opt/100%/x", R"("/opt/100%%/x")"},
        {"/opt/line\nbreak", R"("/opt/line\nbreak")"},
    };
    for (const auto& [program, value] : cases)
        EXPECT_EQ(LoginItem::execValue(program), value) << program;
}

TEST(LoginItem, OpensTheFolderOfTheLoginItems)
{
    ConfigHome config;
    testsupport::TempFolder tools;
    const Opener opener(testsupport::installFakeTool("xdg-open", tools.path()));
    LoginItem(false, "com.example.app", "/opt/app").openSettings(opener);
    EXPECT_TRUE(fs::is_directory(config.folder / "autostart"));
    // The tool may run after openSettings has returned, so wait for its first call, at most 500
    // rounds of 10 ms or about 5 seconds. Without a call the comparison below fails.
    for (int round = 0; round < 500 && testsupport::fakeToolCalls(tools.path()).empty(); ++round)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(testsupport::fakeToolCalls(tools.path()),
              std::vector<std::string>{"xdg-open " +
                                       platform::URL::fileURL((config.folder / "autostart").string()).string()});
}
