#include "UninstallCore/journal/JournalFile.h"
#include "UninstallCore/journal/MoveLog.h"
#include "UninstallCore/removal/Recovery.h"
#include "UninstallCore/removal/Remover.h"
#include "UninstallCore/removal/Sweep.h"
#include "UninstallCore/trash/MemoryTrash.h"
#include "platform/files/Files.h"
#include "platform/json/JSON.h"

#include "testsupport/KillAtStep.h"
#include "testsupport/TempFolder.h"
#include "testsupport/mac/FixtureMac.h"
#include "testsupport/mac/Removals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <set>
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
    // A skip whose first key was damaged into another text, which no reading takes as the key after it.
    std::ofstream(*log.file(), std::ios::app) << "not json\n{\"other\":1}\n{\"entry\":{\"original\":\"/x\"}}\n"
                                              << "{\"skip\":{\"{\"path\":\"/y\",\"why\":\"stopped\"}}\n{\"skip\":{\"pa";

    const auto record = MoveLog::read(platform::files::read(log.file()->string()).value());
    ASSERT_TRUE(record.header);
    EXPECT_EQ(record.lines, (std::vector<MoveLog::Line>{item, entry}));
    EXPECT_EQ(record.run().entries, (std::vector<JournalEntry>{entry}));
    EXPECT_EQ(record.run().date, record.header->started);
    EXPECT_EQ(record.unread, 5u);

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

namespace {

/// The folder a start finds beside a fixture Mac: the journal and the move logs of removals cut short,
/// laid by the log's own writer over moves in the Mac's memory.
struct Start : Fixture {
    JournalFile store{folder.path(), "com.example.tests"};
    /// The journal as the start finds it.
    Journal journal;
    /// When the removals that ran to their end ended.
    platform::Date ended{1'790'000'000};

    /// Moves the item with its two lines, as the remover does.
    JournalEntry move(MoveLog& log, const ItemPath& path)
    {
        const MovingItem item = moving(path);
        EXPECT_TRUE(log.moving(item));
        const JournalEntry entry = item.entry(trashed(path));
        log.moved(entry);
        return entry;
    }
    /// A removal of `count` new files and one item that stays, run to its end; its run as the remover
    /// returns it.
    JournalRun removal(MoveLog& log, std::string_view name, int count)
    {
        JournalRun run = begin(log, {"com.example." + std::string(name)});
        for (int i = 0; i < count; ++i)
            run.entries.push_back(
                move(log, file("Caches/com.example." + std::string(name) + "/item" + std::to_string(i))));
        const Skip stays{.path = userLib(name), .why = Skip::Why::stillRunning};
        log.skipped(stays);
        run.skipped = {stays};
        run.date = ended;
        log.finished(run);
        return run;
    }
    /// A sweep of `sweep`'s run after the removal `target`, that moved the item at `item` (below the
    /// user's Library) and ended; its log is named apart, as no two logs of one run are named alike.
    JournalRun sweptAfter(const platform::UUID& target, JournalRun sweep, const char* item)
    {
        MoveLog log(folder.path(), target);
        EXPECT_TRUE(log.begin(sweep, {trashFolder}));
        sweep.entries.push_back(move(log, file(item)));
        sweep.date = ended;
        log.finished(sweep);
        fs::rename(*log.file(), folder / ("moves-" + std::string(item).substr(7) + ".log"));
        return sweep;
    }
    ItemPath userLib(std::string_view name) const
    {
        return mac.userLibrary("Application Support/" + std::string(name));
    }
    /// When the log's run began, as its header tells it: the date of a run that did not end.
    static platform::Date started(const MoveLog& log)
    {
        return MoveLog::read(platform::files::read(log.file()->string()).value()).header->started;
    }
};

/// The journal's text as a whole write holds it: runs equal but for the fraction of their dates' seconds
/// give the same text.
std::string textOf(const Journal& journal) { return JournalFile::storedText(journal).value(); }

/// Every log in the folder with its bytes.
std::map<fs::path, std::string> logContents(const fs::path& folder)
{
    std::map<fs::path, std::string> logs;
    for (const auto& name : logsIn(folder))
        logs[folder / name] = testsupport::contentOf(folder / name);
    return logs;
}

/// A shape of what a start may find: lays the journal and the logs, and gives the journal the start must
/// end with.
struct Shape {
    std::string name;
    std::function<Journal(Start&)> lay;
    /// Logs that cannot be read in full, kept aside.
    std::size_t keptAside = 0;
};

std::vector<Shape> shapes()
{
    std::vector<Shape> shapes;
    shapes.push_back({"a finished removal the journal holds", [](Start& s) {
                          MoveLog log(s.folder.path());
                          s.journal.add(s.removal(log, "held", 3));
                          return s.journal;
                      }});
    // Long enough to run over several of the blocks the log is read in.
    shapes.push_back({"a long finished removal the journal lacks", [](Start& s) {
                          MoveLog log(s.folder.path());
                          const JournalRun run = s.removal(log, "long", 4'000);
                          Journal expected = s.journal;
                          expected.add(run);
                          return expected;
                      }});
    shapes.push_back({"a removal the journal holds in part", [](Start& s) {
                          MoveLog log(s.folder.path());
                          const JournalRun run = s.removal(log, "part", 6);
                          JournalRun held = run;
                          held.entries.resize(3);
                          held.skipped.clear();
                          s.journal.add(held);
                          Journal expected;
                          expected.add(run);
                          return expected;
                      }});
    shapes.push_back({"a removal the journal holds in another order", [](Start& s) {
                          MoveLog log(s.folder.path());
                          JournalRun held = s.removal(log, "order", 6);
                          std::ranges::reverse(held.entries.edit());
                          s.journal.add(held);
                          return s.journal;
                      }});
    const auto cut = [](std::string name, std::function<void(Start&, MoveLog&, JournalRun&)> last) {
        return Shape{std::move(name), [last](Start& s) {
                         MoveLog log(s.folder.path());
                         JournalRun run = s.begin(log, {"com.example.cut"});
                         for (const char* item : {"Caches/cut/a", "Caches/cut/b"})
                             run.entries.push_back(s.move(log, s.file(item)));
                         last(s, log, run);
                         run.date = Start::started(log);
                         Journal expected = s.journal;
                         expected.add(run);
                         return expected;
                     }};
    };
    shapes.push_back(cut("cut during a move, the item in the Trash", [](Start& s, MoveLog& log, JournalRun& run) {
        const ItemPath c = s.file("Caches/cut/c");
        const MovingItem item = s.moving(c);
        ASSERT_TRUE(log.moving(item));
        run.entries.push_back(item.entry(s.trashed(c)));
    }));
    shapes.push_back(cut("cut right before a move", [](Start& s, MoveLog& log, JournalRun&) {
        ASSERT_TRUE(log.moving(s.moving(s.file("Caches/cut/c"))));
    }));
    shapes.push_back(cut("cut during a move, the item gone", [](Start& s, MoveLog& log, JournalRun& run) {
        const ItemPath c = s.file("Caches/cut/c");
        ASSERT_TRUE(log.moving(s.moving(c)));
        ASSERT_TRUE(s.mac.fs()->move(c, ItemPath("/gone")));
        run.skipped.push_back(Skip{.path = c, .why = Skip::Why::notFound});
    }));
    shapes.push_back(cut("a batch cut short", [](Start& s, MoveLog& log, JournalRun& run) {
        // A batch tells all its items before it moves any; the first moved and told, the second moved
        // and not told, the third still in its place.
        std::vector<MovingItem> items;
        for (const char* name : {"Caches/batch/x", "Caches/batch/y", "Caches/batch/z"}) {
            items.push_back(s.moving(s.file(name)));
            ASSERT_TRUE(log.moving(items.back()));
        }
        const JournalEntry x = items[0].entry(s.trashed(items[0].path));
        log.moved(x);
        run.entries.push_back(x);
        run.entries.push_back(items[1].entry(s.trashed(items[1].path)));
    }));
    shapes.push_back({"the journal records a move whose line the log lacks", [](Start& s) {
                          // The line after the move could not be written; the run was saved all the same.
                          MoveLog log(s.folder.path());
                          JournalRun run = s.begin(log);
                          run.entries.push_back(s.move(log, s.file("Caches/lacks/a")));
                          const ItemPath b = s.file("Caches/lacks/b");
                          const MovingItem item = s.moving(b);
                          EXPECT_TRUE(log.moving(item));
                          run.entries.push_back(item.entry(s.trashed(b)));
                          s.journal.add(run);
                          return s.journal;
                      }});
    const auto sweepOf = [](std::string name, bool baseHeld) {
        return Shape{std::move(name), [baseHeld](Start& s) {
                         MoveLog removal(s.folder.path());
                         JournalRun base = s.removal(removal, "base", 2);
                         removal.discard();
                         if (baseHeld)
                             s.journal.add(base);
                         MoveLog log(s.folder.path(), base.id);
                         JournalRun sweep = s.begin(log, {});
                         sweep.entries.push_back(s.move(log, s.file("Caches/base/again")));
                         sweep.date = s.ended;
                         log.finished(sweep);
                         Journal expected = s.journal;
                         if (baseHeld)
                             Sweep::merge(sweep, *expected.run(base.id));
                         else
                             expected.add(sweep);
                         return expected;
                     }};
    };
    shapes.push_back(sweepOf("a sweep of a removal the journal holds", true));
    shapes.push_back(sweepOf("a sweep whose removal is gone from the journal", false));
    shapes.push_back({"two sweep logs of one run, of a removal the journal holds and of one it lacks", [](Start& s) {
                          // The first is merged into the run it sweeps after, the second is a run of its
                          // own under the id they share: a second start must still merge the first into
                          // the run it sweeps after, not into that run of its own.
                          MoveLog removal(s.folder.path());
                          JournalRun base = s.removal(removal, "shared", 1);
                          removal.discard();
                          s.journal.add(base);
                          JournalRun first =
                              s.sweptAfter(base.id, JournalRun{.purpose = Purpose::uninstall}, "Caches/first");
                          JournalRun second{.purpose = Purpose::uninstall};
                          second.id = first.id;
                          second = s.sweptAfter(platform::UUID::random(), second, "Caches/second");
                          Journal expected = s.journal;
                          Sweep::merge(first, *expected.run(base.id));
                          expected.add(second);
                          return expected;
                      }});
    shapes.push_back({"a sweep after a removal under the id of another sweep's own run", [](Start& s) {
                          // Neither removal is held: the first sweep makes a run of its own, and so
                          // does the second, under the id the first names as its removal's. A second
                          // start must not take that run for the first sweep's removal.
                          const platform::UUID shared = platform::UUID::random();
                          const JournalRun first =
                              s.sweptAfter(shared, JournalRun{.purpose = Purpose::uninstall}, "Caches/first");
                          JournalRun second{.purpose = Purpose::uninstall};
                          second.id = shared;
                          second = s.sweptAfter(platform::UUID::random(), second, "Caches/second");
                          Journal expected = s.journal;
                          expected.add(first);
                          expected.add(second);
                          return expected;
                      }});
    shapes.push_back({"a sweep whose log began before its removal's", [](Start& s) {
                          // Both logs left, the journal saved neither run, and the clock was set back
                          // between the removal and its sweep.
                          JournalRun base{
                              .purpose = Purpose::uninstall, .appNames = {"Base"}, .appIDs = {"com.example.base"}};
                          JournalRun sweep{.purpose = Purpose::uninstall};
                          MoveLog sweepLog(s.folder.path(), base.id);
                          EXPECT_TRUE(sweepLog.begin(sweep, {s.trashFolder}));
                          MoveLog removal(s.folder.path());
                          EXPECT_TRUE(removal.begin(base, {s.trashFolder}));
                          base.entries.push_back(s.move(removal, s.file("Caches/early/a")));
                          base.date = s.ended;
                          removal.finished(base);
                          sweep.entries.push_back(s.move(sweepLog, s.file("Caches/early/again")));
                          sweep.date = s.ended;
                          sweepLog.finished(sweep);
                          base.entries.push_back(sweep.entries.front());
                          Journal expected = s.journal;
                          expected.add(base);
                          return expected;
                      }});
    shapes.push_back({"lines of every kind, long and beyond ASCII", [](Start& s) {
                          MoveLog log(s.folder.path());
                          JournalRun run = s.begin(log);
                          for (const char* name : {"Caches/Caf\xc3\xa9", "Caches/\xe6\x97\xa5\xe6\x9c\xac",
                                                   "Caches/say \"hi\" \\ tab\there\nline", "Caches/plain"})
                              run.entries.push_back(s.move(log, s.file(name)));
                          // A line far longer than a block of the reading.
                          run.skipped = {Skip{.path = s.userLib("long"),
                                              .why = Skip::Why::failed,
                                              .detail = std::string(3 << 20, 'x')},
                                         Skip{.path = s.userLib("Caf\xc3\xa9"),
                                              .why = Skip::Why::failed,
                                              .detail = "The file couldn\xe2\x80\x99t be moved."},
                                         Skip{.path = s.userLib("plain"), .why = Skip::Why::stopped}};
                          log.skippedAll(run.skipped);
                          run.date = s.ended;
                          log.finished(run);
                          Journal expected = s.journal;
                          expected.add(run);
                          return expected;
                      }});
    shapes.push_back(
        {"a log as the previous release wrote it", [](Start& s) {
             std::ofstream(s.folder / "moves-343EE973-A0AD-412F-8A4E-2912F5166E1C.log")
                 << R"({"header":{"appIDs":["com.example.editor"],"appNames":["Editor"],"appTeams":["TEAM123456"],"purpose":"uninstall","run":"343EE973-A0AD-412F-8A4E-2912F5166E1C","started":"2026-12-01T09:15:02.250000000Z","trashFolders":["/Users/fixture/.Trash"]}})"
                    "\n"
                 << R"({"moving":{"device":1,"fileID":3,"kind":"bundle","mode":493,"owner":501,"path":"/Applications/Editor.app","size":4096,"viaHelper":false}})"
                    "\n"
                 << R"({"entry":{"fileID":3,"kind":"bundle","mode":493,"original":"/Applications/Editor.app","owner":501,"size":4096,"trashed":"/Users/fixture/.Trash/Editor.app","viaHelper":false}})"
                    "\n"
                 << R"({"moving":{"device":1,"fileID":4,"kind":"caches","mode":493,"owner":501,"path":"/Users/fixture/Library/Caches/com.example.editor","size":10,"viaHelper":false}})"
                    "\n"
                 << R"({"skip":{"detail":"The file couldn’t be moved.","path":"/Users/fixture/Library/Caches/com.example.editor","why":"failed"}})"
                    "\n"
                 << R"({"skip":{"path":"/Users/fixture/Library/Application Support/Editor","why":"stopped"}})"
                    "\n"
                 << R"({"moving":{"device":1,"fileID":5,"kind":"preferences","mode":420,"owner":501,"path":"/Users/fixture/Library/Preferences/com.example.editor.plist","size":120,"viaHelper":true}})"
                    "\n";
             JournalRun run{.purpose = Purpose::uninstall, .appNames = {"Editor"}, .appIDs = {"com.example.editor"}};
             run.id = *platform::UUID::parse("343EE973-A0AD-412F-8A4E-2912F5166E1C");
             run.date = *platform::Date::parseISO8601("2026-12-01T09:15:02.25Z");
             run.appTeams = std::vector<std::optional<std::string>>{"TEAM123456"};
             run.entries = {JournalEntry{.original = ItemPath("/Applications/Editor.app"),
                                         .trashed = ItemPath("/Users/fixture/.Trash/Editor.app"),
                                         .owner = 501,
                                         .mode = 493,
                                         .size = 4096,
                                         .fileID = 3,
                                         .kind = Kind::bundle}};
             run.skipped = {
                 Skip{.path = ItemPath("/Users/fixture/Library/Caches/com.example.editor"),
                      .why = Skip::Why::failed,
                      .detail = "The file couldn\xe2\x80\x99t be moved."},
                 Skip{.path = ItemPath("/Users/fixture/Library/Application Support/Editor"), .why = Skip::Why::stopped},
                 Skip{.path = ItemPath("/Users/fixture/Library/Preferences/com.example.editor.plist"),
                      .why = Skip::Why::notFound}};
             Journal expected = s.journal;
             expected.add(run);
             return expected;
         }});
    shapes.push_back({"a log torn in its last line",
                      [](Start& s) {
                          MoveLog log(s.folder.path());
                          JournalRun run = s.removal(log, "torn", 3);
                          const std::string whole = testsupport::contentOf(*log.file());
                          std::ofstream(*log.file(), std::ios::binary | std::ios::trunc)
                              << whole.substr(0, whole.size() - 10);
                          run.date = Start::started(log);
                          Journal expected = s.journal;
                          expected.add(run);
                          return expected;
                      },
                      1});
    return shapes;
}

} // namespace

TEST(Recovery, RecoversWhatEachShapeOfLogHoldsOnceAndOnlyOnce)
{
    for (const Shape& shape : shapes()) {
        SCOPED_TRACE(shape.name);
        Start s;
        const Journal expected = shape.lay(s);
        ASSERT_TRUE(s.store.save(s.journal));
        const auto logs = logContents(s.folder.path());
        ASSERT_FALSE(logs.empty());

        Journal journal = s.store.load();
        const auto outcome = Recovery::recover(s.store, journal, *s.mac.fs());
        EXPECT_FALSE(outcome.saveError);
        EXPECT_EQ(journal, expected);
        EXPECT_EQ(textOf(s.store.load()), textOf(expected));
        EXPECT_EQ(outcome.setAside.size(), shape.keptAside);
        EXPECT_EQ(logsIn(s.folder.path()).size(), shape.keptAside);

        // A start killed after its save and before the logs went finds them again, and adds nothing.
        for (const auto& [file, content] : logs)
            std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
        Journal again = s.store.load();
        const auto second = Recovery::recover(s.store, again, *s.mac.fs());
        EXPECT_TRUE(second.runs.empty());
        EXPECT_EQ(textOf(again), textOf(expected));
        EXPECT_EQ(textOf(s.store.load()), textOf(expected));
    }
}

TEST(Recovery, LosesNothingAndRecordsNothingTwiceWhereverItIsKilled)
{
    // Logs of several shapes at once: a removal the journal holds in part, one cut during a move, a sweep
    // of a removal the journal holds, and a log torn in its last line.
    Start laid;
    const auto all = shapes();
    for (const std::string_view name :
         {"a removal the journal holds in part", "cut during a move, the item in the Trash",
          "a sweep of a removal the journal holds", "a log torn in its last line"})
        (void)std::find_if(all.begin(), all.end(), [&](const Shape& shape) { return shape.name == name; })->lay(laid);
    ASSERT_TRUE(laid.store.save(laid.journal));
    const auto files = [](const fs::path& folder) {
        std::map<std::string, std::string> contents;
        for (const auto& entry : fs::directory_iterator(folder))
            contents[entry.path().filename().string()] = testsupport::contentOf(entry.path());
        return contents;
    };
    const auto start = files(laid.folder.path());
    const auto layInto = [&](const fs::path& folder) {
        for (const auto& [name, content] : start)
            std::ofstream(folder / name, std::ios::binary) << content;
    };
    const auto recover = [&](const fs::path& folder) {
        JournalFile file(folder, "com.example.tests");
        Journal journal = file.load();
        return std::pair(Recovery::recover(file, journal, *laid.mac.fs()), journal);
    };
    const std::string torn = [&] {
        for (const auto& [name, content] : start)
            if (name.ends_with(".log") && !content.ends_with('\n'))
                return content;
        return std::string();
    }();
    ASSERT_FALSE(torn.empty());

    // The journal a start that runs to its end makes.
    testsupport::TempFolder whole;
    layInto(whole.path());
    const auto [outcome, expected] = recover(whole.path());
    ASSERT_FALSE(outcome.saveError);
    ASSERT_EQ(outcome.runs.size(), 4u);

    int killedAt = 0;
    for (int k = 0;; ++k) {
        testsupport::TempFolder folder;
        layInto(folder.path());
        const auto killed = testsupport::killedBeforeChange(k, [&] { (void)recover(folder.path()); });
        if (!killed)
            GTEST_SKIP() << "this system refuses to trace a child";
        const std::string when = *killed ? "killed before change " + std::to_string(k) : "run to its end";

        // The next start.
        const auto [next, journal] = recover(folder.path());
        EXPECT_FALSE(next.saveError) << when;
        EXPECT_EQ(textOf(journal), textOf(expected)) << when;
        EXPECT_EQ(textOf(JournalFile(folder.path(), "com.example.tests").load()), textOf(expected)) << when;
        std::set<ItemPath> recorded;
        for (const JournalRun& run : journal.runs)
            for (const JournalEntry& entry : run.entries)
                EXPECT_TRUE(recorded.insert(entry.original).second) << when << ": twice " << entry.original.string();
        // Only the torn log is left, kept aside as it was.
        const auto left = logsIn(folder.path());
        ASSERT_EQ(left.size(), 1u) << when;
        EXPECT_NE(left[0].find(".unreadable-"), std::string::npos) << when << ": " << left[0];
        EXPECT_EQ(testsupport::contentOf(folder / left[0]), torn) << when;
        if (::testing::Test::HasFailure() || !*killed)
            break;
        killedAt = k + 1;
    }
    // A step for each write of the journal's save, each log deleted and the torn log kept aside.
    EXPECT_GE(killedAt, 6);
}
