#include "UninstallCore/journal/JournalFile.h"
#include "UninstallCore/journal/MoveLog.h"
#include "UninstallCore/removal/Recovery.h"
#include "UninstallCore/removal/Remover.h"
#include "UninstallCore/trash/MemoryTrash.h"
#include "platform/files/Files.h"
#include "platform/json/JSON.h"

#include "testsupport/TempFolder.h"
#include "testsupport/mac/FixtureMac.h"
#include "testsupport/mac/Removals.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>

using namespace uninstall;
using testsupport::foundMatch;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> linesOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> logsIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".log")
            names.push_back(entry.path().filename().string());
    return names;
}

struct Fixture {
    testsupport::TempFolder folder;
    testsupport::FixtureMac mac;
    ItemPath trashFolder = mac.roots().trash();
    std::shared_ptr<MemoryTrash> trash = std::make_shared<MemoryTrash>(mac.fs(), trashFolder);
    Safety safety{mac.roots()};

    Fixture() { mac.folder(trashFolder); }

    ItemPath file(std::string_view below) { return mac.file(mac.userLibrary(below)); }
    MovingItem moving(const ItemPath& path) const
    {
        const Node node = *mac.fs()->node(path);
        return MovingItem{
            .path = path, .device = node.device, .fileID = node.fileID, .kind = Kind::caches, .size = 4096};
    }
    /// A run as a removal begins it, with its log.
    JournalRun begin(MoveLog& log, std::vector<std::string> appIDs = {"com.example.tool"}) const
    {
        JournalRun run{.purpose = Purpose::uninstall, .appNames = {"Tool"}, .appIDs = std::move(appIDs)};
        EXPECT_TRUE(log.begin(run, {trashFolder}));
        return run;
    }
    /// Moves the item to the Trash as a removal cut short would have.
    ItemPath trashed(const ItemPath& path) { return trash->move(path).value(); }
};

} // namespace

TEST(MoveLog, RecordsTheRunBeforeDuringAndAfterItsMoves)
{
    Fixture f;
    std::vector<Match> items;
    for (const char* name : {"Caches/a", "Caches/b"})
        items.push_back(foundMatch(*f.mac.fs(), f.file(name)));
    items.push_back(foundMatch(*f.mac.fs(), f.file("Caches/c")));
    const auto approval = testsupport::approve(items, *f.trash, f.safety, *f.mac.fs());
    ASSERT_TRUE(approval);
    ASSERT_TRUE(f.mac.fs()->move(items[2].path, ItemPath("/elsewhere")));

    MoveLog log(f.folder.path());
    EXPECT_FALSE(log.file());
    const JournalRun run =
        Remover(f.mac.fs(), f.trash, f.safety).runLeftovers(*approval, {items[0].path, items[1].path}, &log);
    ASSERT_TRUE(log.file());
    EXPECT_EQ(log.file()->filename().string(), MoveLog::fileName(run.id));
    EXPECT_EQ(log.file()->filename().string(), "moves-" + run.id.string() + ".log");

    const auto lines = linesOf(*log.file());
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_TRUE(lines[0].starts_with(R"({"header":{)")) << lines[0];
    EXPECT_TRUE(lines[1].starts_with(R"({"moving":{)")) << lines[1];
    EXPECT_TRUE(lines[2].starts_with(R"({"entry":{)")) << lines[2];
    EXPECT_TRUE(lines[5].starts_with(R"({"skip":{)")) << lines[5];
    EXPECT_TRUE(lines[6].starts_with(R"({"finished":)")) << lines[6];

    const auto record = MoveLog::read(platform::files::read(log.file()->string()).value());
    ASSERT_TRUE(record.header);
    EXPECT_EQ(record.header->run, run.id);
    EXPECT_EQ(record.header->trashFolders, (std::vector<ItemPath>{f.trashFolder}));
    EXPECT_FALSE(record.header->target);
    EXPECT_TRUE(record.unfinished().empty());
    EXPECT_EQ(record.run(), run);
    EXPECT_EQ(record.rebuilt(*f.mac.fs()), run);

    log.discard();
    EXPECT_TRUE(logsIn(f.folder.path()).empty());
}

TEST(MoveLog, PassesOverTornAndForeignLines)
{
    Fixture f;
    const ItemPath a = f.file("Caches/a");
    MoveLog log(f.folder.path());
    const JournalRun run = f.begin(log);
    const MovingItem item = f.moving(a);
    ASSERT_TRUE(log.moving(item));
    const JournalEntry entry = item.entry(f.trashed(a));
    log.moved(entry);
    std::ofstream(*log.file(), std::ios::app)
        << "not json\n{\"other\":1}\n{\"entry\":{\"original\":\"/x\"}}\n{\"skip\":{\"pa";

    const auto record = MoveLog::read(platform::files::read(log.file()->string()).value());
    ASSERT_TRUE(record.header);
    EXPECT_EQ(record.lines, (std::vector<MoveLog::Line>{item, entry}));
    EXPECT_EQ(record.run().entries, (std::vector<JournalEntry>{entry}));
    EXPECT_EQ(record.run().date, record.header->started);
    EXPECT_EQ(record.unread, 4u);

    // Without a readable header a log holds nothing, whatever follows it.
    const std::string later = "\n{\"finished\":\"2024-01-01T00:00:00Z\"}\n";
    for (const std::string& text : {
             std::string(),
             "{\"header\":{\"run\"" + later,
             "{\"moving\":{}}" + later,
             "{\"header\":{\"run\":\"x\"}}" + later,
             "{\"finished\":\"2024-01-01T00:00:00Z\"}" + later,
         }) {
        const auto unread = MoveLog::read(platform::bytesOf(text));
        EXPECT_FALSE(unread.header) << text;
        EXPECT_TRUE(unread.lines.empty()) << text;
        EXPECT_EQ(unread.unread, text.empty() ? 0u : 2u) << text;
    }
}

TEST(MoveLog, WritesEachItemsLinesAsTheCoderDoes)
{
    // Paths that need escapes, paths beyond ASCII, and numbers at their ends.
    const std::vector<std::string> paths = {
        "/Users/a/Library/Caches/com.example.tool/item.cache",
        "/Users/a/Library/Caches/say \"hi\" \\ back/tab\there\nline\rfeed\bbell\fform",
        std::string("/Users/a/Library/Caches/\x01\x1f\x7f/") + '\0' + "x",
        "/Users/a/Library/Caches/Caf\xc3\xa9/\xe2\x80\x94/\xf0\x9f\x98\x80",
    };
    for (const std::string& text : paths)
        for (const bool viaHelper : {false, true}) {
            const ItemPath path(text);
            const MovingItem item{.path = path,
                                  .device = viaHelper ? -2'147'483'647 - 1 : 2'049,
                                  .fileID = viaHelper ? std::numeric_limits<std::uint64_t>::max() : 0,
                                  .kind = viaHelper ? Kind::receipt : Kind::caches,
                                  .owner = viaHelper ? 0u : 4'294'967'295u,
                                  .mode = viaHelper ? std::uint16_t(07777) : std::uint16_t(0644),
                                  .size = viaHelper ? std::numeric_limits<std::int64_t>::min() : 4'096,
                                  .viaHelper = viaHelper};
            const JournalEntry entry = item.entry(ItemPath("/Users/a/.Trash").appending(path.name()));
            platform::JSON moving = platform::JSON::object(), entered = platform::JSON::object();
            platform::json::put(moving, "moving", item);
            platform::json::put(entered, "entry", entry);
            EXPECT_EQ(MoveLog::movingLine(item), platform::json::dump(moving)) << text;
            EXPECT_EQ(MoveLog::entryLine(entry), platform::json::dump(entered)) << text;
        }

    // Skips with and without a detail, whose path or detail needs escapes or goes beyond ASCII.
    for (const std::string& text : paths)
        for (const auto& detail : std::vector<std::optional<std::string>>{std::nullopt, "disk \"gone\"\n",
                                                                          "The file couldn\xe2\x80\x99t be moved."}) {
            const Skip skip{
                .path = ItemPath(text), .why = detail ? Skip::Why::failed : Skip::Why::stopped, .detail = detail};
            platform::JSON skipped = platform::JSON::object();
            platform::json::put(skipped, "skip", skip);
            EXPECT_EQ(MoveLog::skipLine(skip), platform::json::dump(skipped)) << text;
        }

    // A path that is no UTF-8 is refused as the coder refuses it.
    const MovingItem broken{.path = ItemPath("/Users/a/Library/Caches/\xff\xfe")};
    EXPECT_ANY_THROW(MoveLog::movingLine(broken));
    EXPECT_ANY_THROW(MoveLog::entryLine(broken.entry(ItemPath("/Users/a/.Trash/x"))));
    EXPECT_ANY_THROW(MoveLog::skipLine(Skip{.path = broken.path}));
}

TEST(MoveLog, WritesSkipsToldTogetherAsLinesOfTheirOwnThatATearCutsOnlyAtTheEnd)
{
    Fixture f;
    MoveLog log(f.folder.path());
    f.begin(log);
    std::vector<Skip> skips;
    for (int i = 0; i < 200; ++i)
        skips.push_back(
            Skip{.path = ItemPath("/Users/a/Library/Caches/item" + std::to_string(i)), .why = Skip::Why::stopped});
    skips[1].detail = "caf\xc3\xa9";
    // A skip the coder refuses loses its own line, no other.
    const Skip broken{.path = ItemPath("/Users/a/Library/Caches/\xff"), .why = Skip::Why::stopped};
    std::vector<Skip> told = skips;
    told.insert(told.begin() + 2, broken);
    log.skippedAll(told);
    log.finished(JournalRun{.date = platform::Date{1'790'000'000}});

    const auto lines = linesOf(*log.file());
    ASSERT_EQ(lines.size(), 1 + skips.size() + 1);
    for (std::size_t i = 0; i < skips.size(); ++i)
        EXPECT_EQ(lines[1 + i], MoveLog::skipLine(skips[i])) << i;
    const auto record = MoveLog::read(platform::files::read(log.file()->string()).value());
    EXPECT_EQ(record.run().skipped, skips);
    EXPECT_EQ(record.unread, 0u);

    // A kill in the middle of the write keeps every whole line before the torn one.
    const platform::Bytes whole = platform::files::read(log.file()->string()).value();
    std::string content(reinterpret_cast<const char*>(whole.data()), whole.size());
    const std::size_t tear = content.find("item120") + 3;
    const auto torn = MoveLog::read(platform::bytesOf(content.substr(0, tear)));
    EXPECT_EQ(torn.run().skipped, std::vector<Skip>(skips.begin(), skips.begin() + 120));
    EXPECT_EQ(torn.unread, 1u);
}

TEST(MoveLog, SettlesMovesCutShortByWhatLiesOnTheDisk)
{
    Fixture f;
    const ItemPath stayed = f.file("Caches/stayed");
    const ItemPath moved = f.file("Caches/moved");
    const ItemPath vanished = f.file("Caches/vanished");
    const ItemPath replaced = f.file("Caches/replaced");
    f.mac.file(f.trashFolder.appending("moved"));

    MoveLog log(f.folder.path());
    f.begin(log);
    for (const auto& path : {stayed, moved, vanished, replaced})
        ASSERT_TRUE(log.moving(f.moving(path)));
    const MovingItem movedItem = f.moving(moved);
    const ItemPath landed = f.trashed(moved);
    EXPECT_EQ(landed.name(), "moved 2");
    ASSERT_TRUE(f.mac.fs()->move(vanished, ItemPath("/gone")));
    // Another file at the same path is not the item.
    const MovingItem replacedItem = f.moving(replaced);
    const ItemPath replacedLanded = f.trashed(replaced);
    f.mac.file(replaced);

    const auto record = MoveLog::read(platform::files::read(log.file()->string()).value());
    EXPECT_EQ(record.unfinished().size(), 4u);
    const JournalRun run = record.rebuilt(*f.mac.fs());
    EXPECT_EQ(run.entries, (std::vector<JournalEntry>{movedItem.entry(landed), replacedItem.entry(replacedLanded)}));
    EXPECT_EQ(run.skipped, (std::vector<Skip>{{.path = vanished, .why = Skip::Why::notFound}}));
}

TEST(Recovery, BringsTheRunsOfLeftLogsIntoTheJournalOnce)
{
    Fixture f;
    JournalFile file(f.folder.path(), "com.example.tests");
    Journal journal = file.load();

    // A removal cut short after its first move.
    const ItemPath a = f.file("Caches/a");
    const ItemPath b = f.file("Caches/b");
    MoveLog removal(f.folder.path());
    const JournalRun removalRun = f.begin(removal);
    ASSERT_TRUE(removal.moving(f.moving(a)));
    const ItemPath aLanded = f.trashed(a);
    ASSERT_TRUE(removal.moving(f.moving(b)));

    // A removal saved in the journal whose log was not deleted yet.
    const ItemPath c = f.file("Caches/c");
    MoveLog saved(f.folder.path());
    JournalRun savedRun = f.begin(saved, {"com.example.saved"});
    ASSERT_TRUE(saved.moving(f.moving(c)));
    const JournalEntry cEntry = f.moving(c).entry(f.trashed(c));
    saved.moved(cEntry);
    savedRun.entries = {cEntry};
    savedRun.dockTiles = std::vector<platform::Bytes>{platform::bytesOf("tile")};
    journal.add(savedRun);

    // A sweep of that removal, cut short after its move.
    const ItemPath d = f.file("Caches/d");
    MoveLog sweep(f.folder.path(), savedRun.id);
    f.begin(sweep, {});
    ASSERT_TRUE(sweep.moving(f.moving(d)));
    const ItemPath dLanded = f.trashed(d);

    // A log cut before its header.
    std::ofstream(f.folder / "moves-0.log") << "{\"head";
    ASSERT_TRUE(file.save(journal));

    const auto outcome = Recovery::recover(file, journal, *f.mac.fs());
    EXPECT_FALSE(outcome.saveError);
    EXPECT_EQ(outcome.runs, (std::vector<platform::UUID>{removalRun.id, savedRun.id}));
    // The logs read in full went; the one cut before its header is kept aside, for no start to read again.
    ASSERT_EQ(outcome.setAside.size(), 1u);
    EXPECT_EQ(logsIn(f.folder.path()), (std::vector<std::string>{outcome.setAside[0].filename().string()}));
    EXPECT_TRUE(outcome.setAside[0].filename().string().starts_with("moves-0.unreadable-"));
    EXPECT_EQ(testsupport::contentOf(outcome.setAside[0]), "{\"head");
    ASSERT_EQ(journal.runs.size(), 2u);
    // The removal is new, with what it moved and nothing of what it did not.
    EXPECT_EQ(journal.runs[0].id, removalRun.id);
    EXPECT_EQ(testsupport::originals(journal.runs[0]), (std::vector<std::string>{a.string()}));
    EXPECT_EQ(journal.runs[0].entries[0].trashed, aLanded);
    EXPECT_TRUE(journal.runs[0].skipped.empty());
    EXPECT_EQ(journal.runs[0].appIDs, removalRun.appIDs);
    // The saved run gained the sweep's item as its last entry and kept the rest.
    EXPECT_EQ(testsupport::originals(journal.runs[1]), (std::vector<std::string>{c.string(), d.string()}));
    EXPECT_EQ(journal.runs[1].entries[1].trashed, dLanded);
    EXPECT_EQ(journal.runs[1].dockTiles, savedRun.dockTiles);
    const Journal stored = file.load();
    ASSERT_EQ(stored.runs.size(), 2u);
    EXPECT_EQ(stored.runs[0].entries, journal.runs[0].entries);
    EXPECT_EQ(stored.runs[1].entries, journal.runs[1].entries);

    // Nothing left: nothing changes and nothing is written.
    const Journal before = journal;
    const auto again = Recovery::recover(file, journal, *f.mac.fs());
    EXPECT_TRUE(again.runs.empty());
    EXPECT_EQ(journal, before);
    EXPECT_EQ(file.load(), stored);
}

TEST(Recovery, KeepsTheLogsWhileTheJournalCannotBeSaved)
{
    Fixture f;
    f.folder.folder("journal.json/inside");
    JournalFile file(f.folder.path(), "com.example.tests");
    Journal journal = file.load();
    ASSERT_FALSE(file.canSave());

    const ItemPath a = f.file("Caches/a");
    MoveLog log(f.folder.path());
    const JournalRun run = f.begin(log);
    ASSERT_TRUE(log.moving(f.moving(a)));
    f.trashed(a);

    const auto outcome = Recovery::recover(file, journal, *f.mac.fs());
    ASSERT_TRUE(outcome.saveError);
    EXPECT_EQ(outcome.runs, (std::vector<platform::UUID>{run.id}));
    // The journal in hand holds the run; the log waits for a start that can save it.
    ASSERT_EQ(journal.runs.size(), 1u);
    EXPECT_EQ(logsIn(f.folder.path()), (std::vector<std::string>{MoveLog::fileName(run.id)}));

    // Once the journal can be saved, the run goes into it and the log goes.
    fs::remove_all(f.folder / "journal.json");
    Journal fresh = file.load();
    const auto kept = Recovery::recover(file, fresh, *f.mac.fs());
    EXPECT_FALSE(kept.saveError);
    ASSERT_EQ(fresh.runs.size(), 1u);
    EXPECT_EQ(fresh.runs[0].id, run.id);
    EXPECT_TRUE(logsIn(f.folder.path()).empty());
}
