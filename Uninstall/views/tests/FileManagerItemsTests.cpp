#include "Uninstall/views/Intents/FileManagerItems.h"

#include "platform/text/Unicode.h"
#include "testsupport/ChildRun.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <filesystem>
#include <memory>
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

// Thunar's file as libxml2 reads it, a reader of its own beside the one that writes the file, taking
// UTF-8 alone as Thunar does; nothing when it finds the file not well-formed.
struct ThunarRead {
    /// The document's declaration, then every node beside and inside the list of actions as libxml2
    /// writes it, but for the white space between the actions and the actions of id `skipped`.
    std::vector<std::string> nodes;
    /// The commands of the actions of id `id`.
    std::vector<std::string> commands;
};

std::optional<ThunarRead> readByLibxml2(const std::string& text, std::string_view id)
{
    const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(
        xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, "UTF-8",
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
        xmlFreeDoc);
    if (!document)
        return std::nullopt;
    const auto printed = [&](xmlNode* node) {
        const std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)> buffer(xmlBufferCreate(), xmlBufferFree);
        xmlNodeDump(buffer.get(), document.get(), node, 0, 0);
        return std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())));
    };
    const auto textOf = [](xmlNode* node) {
        const std::unique_ptr<xmlChar, decltype(xmlFree)> content(xmlNodeGetContent(node), xmlFree);
        return content ? std::string(reinterpret_cast<const char*>(content.get())) : std::string();
    };
    const auto named = [](xmlNode* node, const char* name) {
        return node->type == XML_ELEMENT_NODE && std::string_view(reinterpret_cast<const char*>(node->name)) == name;
    };
    ThunarRead read;
    const auto said = [](const xmlChar* value) { return value ? reinterpret_cast<const char*>(value) : "-"; };
    read.nodes.push_back(std::string("xml ") + said(document->version) + " " + said(document->encoding) + " " +
                         std::to_string(document->standalone));
    for (xmlNode* node = document->children; node; node = node->next) {
        if (!named(node, "actions")) {
            read.nodes.push_back(printed(node));
            continue;
        }
        for (xmlAttr* attribute = node->properties; attribute; attribute = attribute->next)
            read.nodes.push_back(printed(reinterpret_cast<xmlNode*>(attribute)));
        for (xmlNode* inside = node->children; inside; inside = inside->next) {
            if (inside->type == XML_TEXT_NODE && xmlIsBlankNode(inside))
                continue;
            std::optional<std::string> uniqueID;
            std::string command;
            if (named(inside, "action"))
                for (xmlNode* field = inside->children; field; field = field->next) {
                    if (named(field, "unique-id") && !uniqueID)
                        uniqueID = textOf(field);
                    if (named(field, "command") && command.empty())
                        command = textOf(field);
                }
            if (uniqueID == id)
                read.commands.push_back(command);
            else
                read.nodes.push_back(printed(inside));
        }
    }
    return read;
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

// Nautilus names the selected items relative to the folder it starts its script in, and Folderlens
// refuses what begins as a switch does where it wants a path: the script hands on each relative name from
// that folder, a name that begins with "--" too.
TEST(FileManagerItems, TheNautilusScriptHandsFolderlensEachSelectedItemAsAPath)
{
    const testsupport::TempFolder folder;
    const std::filesystem::path said = folder / "said";
    const std::filesystem::path lens =
        folder.write("Folderlens", "#!/bin/sh\nprintf '%s|' \"$@\" >>" + shellWord(said.string()) + "\necho >>" +
                                       shellWord(said.string()) + "\n");
    std::filesystem::permissions(lens, std::filesystem::perms::owner_all);
    const std::filesystem::path script = folder.write("script", nautilusScript(lensAt(lens.string())));
    std::filesystem::create_directories(folder / "Applications");
    const auto run = testsupport::runToEnd(
        "/bin/sh", {"-c", "cd " + shellWord((folder / "Applications").string()) + " && exec /bin/sh " +
                              shellWord(script.string()) + " --Foo.app 'Bar Baz.app' -x.app /Applications/Q.app"});
    EXPECT_EQ(run.first, 0) << run.second;
    const std::string paths = "./--Foo.app|./Bar Baz.app|./-x.app|/Applications/Q.app|";
    EXPECT_EQ(testsupport::contentOf(said), "--menu|0|" + paths + "\n--review|" + paths + "\n");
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
    EXPECT_TRUE(fresh->starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- Made by Uninstall")) << *fresh;
    EXPECT_NE(fresh->find("-->\n<actions>\n\t<action>\n\t\t<icon />\n"), std::string::npos) << *fresh;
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
    EXPECT_NE(added->find("<description></description><patterns>*</patterns><startup-notify/>"), std::string::npos)
        << *added;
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
    const auto reread = readByLibxml2(*bare, "1");
    ASSERT_TRUE(reread) << *bare;
    EXPECT_EQ(reread->commands, std::vector<std::string>{"a\rb %f"}) << *bare;
}

// Whatever the user's file holds, what is written keeps all of it as it was, declaration, document
// type, processing instructions, comments, white space and references alike, and holds our action once:
// an independent reader finds the same nodes of the user's before and after.
TEST(FileManagerItems, ThunarsFileKeepsEveryNodeOfTheUsersAsItWas)
{
    const LensItem lens = lensAt("/opt/U.app/Contents/PlugIns/Folderlens.appex/Contents/MacOS/Folderlens");
    const std::string command = "/opt/U.app/Contents/PlugIns/Folderlens.appex/Contents/MacOS/Folderlens --review %f";
    const std::string users[] = {
        "<?xml version=\"1.0\"?>\n<?my-tool keep?>\n<actions/>",
        "<?xml version=\"1.0\"?>\n<!DOCTYPE actions>\n<actions/>",
        "<?xml version=\"1.0\" standalone=\"yes\"?><!DOCTYPE actions [<!ENTITY me \"Ann\">]><actions a=\"1\">"
        "<action><name>&me;'s</name><description> </description><command>x&#x20;&amp;&#233; %f</command>"
        "<patterns><![CDATA[*.<txt>]]></patterns></action></actions>",
        "<actions>\n  <!-- mine - kept -->\n  <action><name>a</name></action><?pi x?>\n  text\n</actions>\n",
        "<actions\n><action\n/></actions\n>",
        "\xEF\xBB\xBF<actions><action><description>\t</description></action></actions>",
        "<actions>\r\n<action><name>a\r\nb</name></action>\r\n</actions>\r\n",
        // Ours twice, once in another place: one stays, in the first's place.
        "<actions><action><unique-id>com.kelvarine.tessary.uninstall.findersync</unique-id></action><action><name>"
        "b</name></action><action><unique-id>com.kelvarine.tessary.uninstall.findersync</unique-id></action>"
        "</actions>",
    };
    for (const std::string& file : users) {
        const auto before = readByLibxml2(file, lens.id);
        ASSERT_TRUE(before) << file;
        const auto written = thunarActions(file, lens);
        ASSERT_TRUE(written) << file;
        EXPECT_TRUE(platform::unicode::isValidUTF8(*written)) << *written;
        const auto after = readByLibxml2(*written, lens.id);
        ASSERT_TRUE(after) << *written;
        EXPECT_EQ(after->nodes, before->nodes) << *written;
        EXPECT_EQ(after->commands, std::vector<std::string>{command}) << *written;
        EXPECT_FALSE(thunarActions(*written, lens)) << *written;
        const auto without = thunarActionsWithout(*written, lens.id);
        ASSERT_TRUE(without) << *written;
        const auto gone = readByLibxml2(*without, lens.id);
        ASSERT_TRUE(gone) << *without;
        EXPECT_EQ(gone->nodes, before->nodes) << *without;
        EXPECT_TRUE(gone->commands.empty()) << *without;
    }
    // In a file laid out one element a line, ours takes lines of its own and leaves them again.
    const std::string lined = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n<action>\n\t<name>a</name>\n"
                              "</action>\n</actions>\n";
    const auto added = thunarActions(lined, lens);
    ASSERT_TRUE(added);
    EXPECT_TRUE(added->starts_with(lined.substr(0, lined.size() - 11) + "\t<action>\n\t\t<icon />\n")) << *added;
    EXPECT_TRUE(added->ends_with("\t</action>\n</actions>\n")) << *added;
    EXPECT_EQ(thunarActionsWithout(*added, lens.id), lined);
}

// Taking our action away gives back the user's file byte for byte, whatever stood around the place it
// went: an empty list written as one tag, text or blanks of the user's before the list's end.
TEST(FileManagerItems, ThunarsFileComesBackByteForByteWhenOursGoes)
{
    const LensItem lens = lensAt("/opt/F");
    const std::string users[] = {
        "<actions/>",
        "<actions />\n",
        "<?xml version=\"1.0\"?>\n<?my-tool keep?>\n<actions />\n",
        "<actions a=\"1\"\n/>",
        "<actions></actions>",
        "<actions>\n</actions>\n",
        "<actions>\r\n</actions>\r\n",
        "<actions>x</actions>",
        "<actions>x\n\t</actions>\n",
        "<actions>x\n</actions>",
        "<actions>\n\tx  </actions>",
        "<actions>  </actions>",
        "<actions>\n\t\n  </actions>",
        "<actions><action><name>a</name></action></actions>",
        "<actions>\n  <action><name>a</name></action>\n  </actions>\n",
        "<actions><action><name>a</name></action>\n\t<!-- c -->\t</actions>",
        "<actions>\n\t<action><name>a</name></action><!-- c\n\t--></actions>",
        "<actions>\n<![CDATA[\n\t]]>\t</actions>",
        "<actions>\n\t<action><name>a</name></action>\n\t\n\t</actions>",
        "<!DOCTYPE actions [<!ATTLIST action a CDATA \"def\">]>\n<actions>\n</actions>\n",
    };
    for (const std::string& file : users) {
        const auto added = thunarActions(file, lens);
        ASSERT_TRUE(added) << file;
        const auto read = readByLibxml2(*added, lens.id);
        ASSERT_TRUE(read) << *added;
        EXPECT_EQ(read->commands, std::vector<std::string>{"/opt/F --review %f"}) << *added;
        EXPECT_EQ(thunarActionsWithout(*added, lens.id), file) << *added;
    }
}

// A file that is not well-formed XML is not Thunar's to read, nor ours to write: it is left as it is,
// and the reason says why. Nothing of ours can make the file one its reader refuses.
TEST(FileManagerItems, ThunarsFileThatIsNotWellFormedIsLeftAsItIs)
{
    const LensItem lens = lensAt("/opt/F");
    const std::pair<std::string, std::string> refused[] = {
        {"<actions>&#x110000;</actions>", "line 1, column 10: reference to invalid character number"},
        {"<actions><action><name>a&#x110000;b</name></action></actions>",
         "line 1, column 25: reference to invalid character number"},
        {"<actions>a&#0;b</actions>", "line 1, column 11: reference to invalid character number"},
        {"<actions><!-- a--b --></actions>", "line 1, column 18: not well-formed (invalid token)"},
        {"<actions><name>&bogus;</name></actions>", "line 1, column 16: undefined entity"},
        {"<actions>\x01</actions>", "line 1, column 10: not well-formed (invalid token)"},
        {"<actions>\xe9</actions>", "not UTF-8"},
        {std::string("<actions/>\0", 11), "a NUL byte"},
        {"<actions/><actions/>", "line 1, column 11: junk after document element"},
        {"<menu/>", "is no list of actions but <menu>"},
    };
    for (const auto& [file, why] : refused) {
        EXPECT_FALSE(thunarActions(file, lens)) << file;
        EXPECT_FALSE(thunarActionsWithout(file, lens.id)) << file;
        const auto fault = thunarFileFault(file, lens.id);
        ASSERT_TRUE(fault) << file;
        EXPECT_NE(fault->find(why), std::string::npos) << *fault;
    }
    EXPECT_EQ(thunarFileFault("<actions/>", lens.id), std::nullopt);
    // Ours where only an entity holds it cannot change alone.
    const std::string inEntity = "<!DOCTYPE actions [<!ENTITY e \"<action><unique-id>" + lens.id +
                                 "</unique-id></action>\">]><actions>&e;</actions>";
    EXPECT_FALSE(thunarActions(inEntity, lens));
    EXPECT_FALSE(thunarActionsWithout(inEntity, lens.id));
    EXPECT_EQ(thunarFileFault(inEntity, lens.id), "holds our action inside an entity it declares");
    // A path that no XML may hold.
    EXPECT_FALSE(itemCarries(FileManager::thunar, lensAt("/opt/\xEF\xBF\xBF/F")));
    EXPECT_TRUE(itemCarries(FileManager::nautilus, lensAt("/opt/\xEF\xBF\xBF/F")));
}

// The file the program made for its action alone goes with the action; a file the user had stays,
// even one holding nothing else.
TEST(FileManagerItems, ThunarsFileThatHeldOnlyOurActionIsOursToTakeAway)
{
    const LensItem lens = lensAt("/opt/F");
    const auto made = thunarActions(std::nullopt, lens);
    ASSERT_TRUE(made);
    const auto moved = thunarActions(made, lensAt("/srv/F"));
    ASSERT_TRUE(moved);
    for (const auto& ours : {*made, *moved}) {
        const auto without = thunarActionsWithout(ours, lens.id);
        ASSERT_TRUE(without);
        EXPECT_TRUE(isOurEmptyThunarFile(*without)) << *without;
    }
    const std::string usersEmpty[] = {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n</actions>\n",
                                      "<actions/>"};
    for (const std::string& users : usersEmpty) {
        const auto added = thunarActions(users, lens);
        ASSERT_TRUE(added);
        const auto without = thunarActionsWithout(*added, lens.id);
        ASSERT_TRUE(without);
        EXPECT_FALSE(isOurEmptyThunarFile(*without)) << *without;
    }
    // One made by us that took an action of the user's since.
    const auto withUsers = thunarActionsWithout(
        made->substr(0, made->find("</actions>")) + "<action><name>mine</name></action>\n</actions>\n", lens.id);
    ASSERT_TRUE(withUsers);
    EXPECT_FALSE(isOurEmptyThunarFile(*withUsers)) << *withUsers;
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
