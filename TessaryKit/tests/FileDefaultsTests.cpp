/*
 * Exercises a settings store kept in a property list file, and its in-memory counterpart, against
 * real files in a temporary folder. Tests usually change values through one store and read them
 * back through another opened on the same path, so they check the file and not just the first
 * store's memory. Inode numbers tell whether a write took place. A log sink swapped in for the
 * length of a test collects what the store reports about files it moves aside, values it drops and
 * writes it refuses.
 */
#include "TessaryKit/defaults/FileDefaults.h"

#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <mutex>
#include <regex>
#include <thread>

using tessary::FileDefaults;
using tessary::MemoryDefaults;
using tessary::StoreLoadState;
namespace fs = std::filesystem;

namespace {

// The log entries of the store written while it lives.
class StoreLog {
public:
    StoreLog()
    {
        // setSink hands back the sink it replaces, and the destructor installs that one again. The
        // callback captures this object's address, so the object must outlive its time as the
        // sink, and nested captures must end in reverse order.
        previous_ = platform::log::setSink([this](const platform::LogEntry& entry) {
            const std::lock_guard guard(lock_);
            // Entries of other categories are skipped, so a test may take the first or last
            // message as one from the store.
            if (entry.category == "store")
                messages_.push_back(entry.message);
        });
    }
    ~StoreLog() { platform::log::setSink(previous_); }
    std::vector<std::string> messages()
    {
        // The copy is made under the lock, so a caller can walk the result while further entries
        // arrive.
        const std::lock_guard guard(lock_);
        return messages_;
    }

private:
    platform::log::Sink previous_;
    std::mutex lock_;
    std::vector<std::string> messages_;
};

// Gives 0 when the file cannot be looked up, so a caller must rule out 0 before it reads anything
// into two equal numbers.
ino_t inodeOf(const fs::path& file)
{
    struct stat facts {};
    return ::stat(file.c_str(), &facts) == 0 ? facts.st_ino : 0;
}

// A failed ASSERT here leaves only this helper; the test that called it still runs on.
void writePlist(const fs::path& file, const platform::PlistDictionary& values)
{
    const auto bytes = platform::plist::xml(values);
    ASSERT_TRUE(bytes);
    ASSERT_TRUE(platform::files::writeAtomically(file.string(), *bytes));
}

} // namespace

TEST(FileDefaults, ReadsBackFlagsTextsAndListsInANewStoreAndKeepsWhatItDoesNotKnow)
{
    testsupport::TempFolder base;
    const fs::path file = base / "Library/Preferences/com.example.app.plist";
    // Written by someone else: values of other types stay, and read as missing.
    base.folder("Library/Preferences");
    // Each value is close to a readable type but not one: a number, a list of a text and a number,
    // and the text "YES", which must not turn into a flag.
    writePlist(file, {{"count", 3}, {"mixed", platform::PlistArray{"a", 1}}, {"flagAsText", "YES"}});
    {
        // The inner block ends this store before the file is opened again, so the later checks
        // cannot be met from its memory.
        FileDefaults store(file, "com.example.app");
        EXPECT_EQ(store.loadState(), StoreLoadState::loaded);
        // For texts and lists, EXPECT_FALSE asks whether there is a value at all; an empty list
        // that is stored would still count as one.
        EXPECT_FALSE(store.strings("mixed")) << "a list holding a number is no list of texts";
        EXPECT_FALSE(store.flag("flagAsText"));
        EXPECT_FALSE(store.string("count"));
        // The list is deliberately out of alphabetical order, so a store that sorted it would fail
        // the comparison below.
        store.setStrings("ignored.ids", {"zeta", "alpha"});
        store.setString("settings.tab", "about");
        store.setFlag("updates.enabled", true);
        store.setFlag("fda.asked", true);
        // Set and then removed, so the reopened store shows that a removal reaches the file as
        // well.
        store.remove("fda.asked");
    }
    const FileDefaults again(file, "com.example.app");
    EXPECT_EQ(again.strings("ignored.ids"), (std::vector<std::string>{"zeta", "alpha"}));
    EXPECT_EQ(again.string("settings.tab"), "about");
    EXPECT_EQ(again.flag("updates.enabled"), true);
    EXPECT_FALSE(again.flag("fda.asked"));
    EXPECT_FALSE(again.strings("settings.tab")) << "a text is no list";
    EXPECT_FALSE(again.flag("ignored.ids"));
    // The typed getters report these two entries as missing, so only the raw dictionary can show
    // that they survived the saves.
    const auto kept = FileDefaults::load(file, "com.example.app").value;
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->at("count"), platform::PlistValue(3));
    EXPECT_EQ(kept->at("mixed"), platform::PlistValue(platform::PlistArray{"a", 1}));
}

TEST(FileDefaults, WritesOnlyWhatChangesTheFile)
{
    testsupport::TempFolder base;
    const fs::path file = base / "prefs/com.example.app.plist";
    FileDefaults store(file, "com.example.app");
    EXPECT_FALSE(fs::exists(file)) << "reading makes nothing";
    store.remove("nothing.there");
    EXPECT_FALSE(fs::exists(file)) << "removing what is not there writes nothing";

    store.setFlag("updates.enabled", true);
    // Each real write renames a new file into place and so changes the inode, while comparing
    // contents could not tell a rewrite of equal values from no write.
    const ino_t first = inodeOf(file);
    ASSERT_NE(first, 0u) << "the folders above the file are made";
    store.setFlag("updates.enabled", true);
    // An empty list is a value of its own: setting it where the key is absent changes the file,
    // and setting it a second time does not.
    store.setStrings("ignored.ids", {});
    const ino_t second = inodeOf(file);
    store.setStrings("ignored.ids", {});
    EXPECT_EQ(inodeOf(file), second) << "an equal value keeps the file as it is";
    EXPECT_NE(second, first);
    store.setFlag("updates.enabled", false);
    EXPECT_NE(inodeOf(file), second) << "every change is a new file renamed over the old one";
    // A stored false has to come back as false, which sets a flag switched off apart from one that
    // was never written.
    EXPECT_EQ(FileDefaults(file, "x").flag("updates.enabled"), false);
}

TEST(FileDefaults, MovesAsideWhatIsNoDictionaryAndLeavesAloneWhatItCannotRead)
{
    testsupport::TempFolder base;
    StoreLog log;
    // The moved file carries a date of eight digits and a time of six. regex_match requires the
    // whole name to fit, not just a part of it.
    const std::regex aside(R"(defaults\.unreadable-\d{8}-\d{6}\.plist)");

    const struct {
        const char* name;
        const char* content;
    } undecodable[] = {{"text", "{oops"}, {"empty", ""}, {"array", "<plist><array><string>a</string></array></plist>"}};
    // The third content is a well-formed list at the root: it parses, but without a dictionary
    // there are no keys to read. Each case gets its own folder, so the listing below shows only
    // its files.
    for (const auto& [name, content] : undecodable) {
        const fs::path file = base.write(std::string(name) + "/defaults.plist", content);
        FileDefaults store(file, "com.example.app");
        EXPECT_EQ(store.loadState(), StoreLoadState::undecodable) << name;
        EXPECT_FALSE(store.string("settings.tab")) << name;
        const auto names = testsupport::namesIn(base / name);
        // A single name means the bad file was moved and not copied, and that opening the store
        // did not yet create a new one.
        ASSERT_EQ(names.size(), 1u) << name;
        EXPECT_TRUE(std::regex_match(names[0], aside)) << names[0];
        EXPECT_EQ(testsupport::contentOf(base / name / names[0]), content) << name;
        // The bad file no longer holds the path, so this change can be written there without
        // losing the old bytes.
        store.setString("settings.tab", "about");
        EXPECT_EQ(FileDefaults(file, "x").string("settings.tab"), "about") << name << ": a fresh file in its place";
    }

    // A folder where the file should be: nothing reads, nothing is written, the folder stays.
    const fs::path blocked = base.folder("blocked/defaults.plist");
    // The file inside would give away a store that removed or replaced the folder to make room for
    // its own file.
    base.write("blocked/defaults.plist/inside", "kept");
    FileDefaults store(blocked, "com.example.app");
    EXPECT_EQ(store.loadState(), StoreLoadState::unreadable);
    EXPECT_FALSE(store.writes());
    store.setFlag("updates.enabled", true);
    EXPECT_EQ(store.flag("updates.enabled"), true) << "the change holds for this run";
    EXPECT_TRUE(fs::is_directory(blocked));
    EXPECT_EQ(testsupport::contentOf(blocked / "inside"), "kept");
    const auto messages = log.messages();
    ASSERT_FALSE(messages.empty());
    // The refused setFlag is the last thing the store did that calls for a report, so its message
    // is the latest one.
    EXPECT_NE(messages.back().find("defaults.plist not written"), std::string::npos) << messages.back();
}

TEST(FileDefaults, DropsWhatCannotBeWrittenAndSavesTheRest)
{
    testsupport::TempFolder base;
    StoreLog log;
    // A text that is not UTF-8 reads, but no property list can hold it again.
    const fs::path found =
        base.write("found/defaults.plist", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                                           "<key>x</key><string>\xff</string></dict></plist>\n");
    // The byte \xfe spoils a key, and \xc3, which opens a two-byte sequence that never ends,
    // spoils a list entry. Only settings.tab can be written again.
    const fs::path mixed = base.write("mixed/defaults.plist",
                                      "<plist><dict><key>settings.tab</key><string>about</string>"
                                      "<key>bad\xfe</key><true/><key>list</key><array><string>a\xc3</string></array>"
                                      "</dict></plist>");
    for (const auto& file : {found, mixed}) {
        FileDefaults store(file, "com.example.app");
        // Values that cannot be written back do not make the file undecodable; it stays in place
        // and the rest of it is used.
        EXPECT_EQ(store.loadState(), StoreLoadState::loaded) << file;
        EXPECT_FALSE(store.string("x")) << file;
        EXPECT_FALSE(store.strings("list")) << file;
        store.setFlag("updates.enabled", true);
        const FileDefaults again(file, "x");
        EXPECT_EQ(again.flag("updates.enabled"), true) << file << ": the change is saved";
        const auto kept = FileDefaults::load(file, "x").value;
        ASSERT_TRUE(kept) << file;
        // In the first file only the new flag is left, so one entry. In the mixed one settings.tab
        // stays beside the flag, so two, with the bad key and the list gone.
        EXPECT_EQ(kept->size(), file == mixed ? 2u : 1u) << file;
    }
    EXPECT_EQ(FileDefaults(mixed, "x").string("settings.tab"), "about");

    // A change to such a value is refused and keeps nothing from being saved after it.
    FileDefaults store(mixed, "com.example.app");
    // The bad text must leave the earlier value standing, neither replacing nor removing it.
    store.setString("settings.tab", "general\xff");
    EXPECT_EQ(store.string("settings.tab"), "about");
    // The length 3 is needed because the text contains a NUL byte, which would otherwise end it
    // after "b". XML cannot carry that character, and one such entry makes the store refuse the
    // whole list.
    store.setStrings("ignored.ids", {"a", std::string("b\0c", 3)});
    EXPECT_FALSE(store.strings("ignored.ids"));
    store.setString("settings.tab", "general");
    EXPECT_EQ(FileDefaults(mixed, "x").string("settings.tab"), "general");

    std::vector<std::string> dropped;
    for (const auto& message : log.messages())
        if (message.find("cannot be written as a property list") != std::string::npos)
            dropped.push_back(message);
    // Five adds up as one for "x" in the first file, two for the key and the list in the mixed
    // one, and two for the refused changes. Reopening the rewritten files must add none.
    EXPECT_EQ(dropped.size(), 5u) << testing::PrintToString(log.messages());
    EXPECT_NE(log.messages().at(0).find("\"x\""), std::string::npos) << log.messages().at(0);
}

TEST(FileDefaults, NamesTheStandardStoreAndSuites)
{
    const fs::path home = "/Users/someone";
    EXPECT_EQ(FileDefaults::standardFile("com.example.app", home),
              "/Users/someone/Library/Preferences/com.example.app.plist");
    // A suite given as a full path is used where it stands, with .plist added, while a plain name
    // lands in the preferences folder under the home passed in.
    EXPECT_EQ(FileDefaults::suiteFile("/tmp/state/defaults", home), "/tmp/state/defaults.plist");
    EXPECT_EQ(FileDefaults::suiteFile("group.com.example", home),
              "/Users/someone/Library/Preferences/group.com.example.plist");
}

TEST(FileDefaults, KeepsEveryChangeMadeFromManyThreads)
{
    testsupport::TempFolder base;
    const fs::path file = base / "defaults.plist";
    // Four threads share one store and write ten keys each, forty in all. No key is written twice,
    // so the expected result does not depend on how the threads interleave, and a lost update
    // shows as a missing key.
    FileDefaults store(file, "com.example.app");
    std::vector<std::thread> writers;
    // The thread number is captured by value because the loop changes it while earlier threads
    // still run. The store is captured by reference, which holds because the threads are joined
    // before it goes away.
    for (int thread = 0; thread < 4; ++thread)
        writers.emplace_back([&, thread] {
            for (int key = 0; key < 10; ++key)
                store.setString("key." + std::to_string(thread) + "." + std::to_string(key), std::to_string(key));
        });
    for (auto& writer : writers)
        writer.join();
    // The file is read afresh, so the last write has to contain the keys of all four threads.
    const FileDefaults again(file, "x");
    for (int thread = 0; thread < 4; ++thread)
        for (int key = 0; key < 10; ++key)
            EXPECT_EQ(again.string("key." + std::to_string(thread) + "." + std::to_string(key)), std::to_string(key));
}

TEST(MemoryDefaults, ReadsEachValueOnlyAsItsOwnType)
{
    // The memory store follows the same rule as the file store: a value asked for as another type
    // reads as missing and is not converted.
    MemoryDefaults store;
    store.setStrings("ignored.ids", {"b", "a"});
    store.setString("settings.tab", "general");
    store.setFlag("updates.enabled", false);
    EXPECT_EQ(store.strings("ignored.ids"), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(store.string("settings.tab"), "general");
    EXPECT_EQ(store.flag("updates.enabled"), false);
    EXPECT_FALSE(store.string("ignored.ids"));
    EXPECT_FALSE(store.flag("settings.tab"));
    EXPECT_FALSE(store.strings("updates.enabled"));
    store.remove("settings.tab");
    EXPECT_FALSE(store.string("settings.tab"));
}
