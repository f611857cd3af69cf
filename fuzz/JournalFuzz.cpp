// `journal.json`, its changes and the move logs beside it, with the recovery at a start, all read from
// memory. Reading never crashes, and each reader agrees with a reader independent of it, the JSON
// library's own parse followed by the coder, which is how the store reads and how the journal was read
// before it streamed:
// - the journal's text reads as the coder reads it: both refuse it, or both give the same journal; one
//   that reads is written by the journal's own writer as the store writes it, byte for byte, and that
//   text reads back through the coder as the journal read, and its sizes add up without overflow;
// - the changes read as the coder reads each of their lines: a first line that is a header, then the
//   runs of the lines that decode, and as many lines that cannot be read as the coder fails on, a torn
//   last line and empty lines aside;
// - a start that finds both files loads a journal that holds no run twice, leaves the changes as they
//   were or keeps them aside byte for byte, and keeps aside changes whose runs it took in only once the
//   journal.json it wrote holds them, as the coder reads that file back;
// - a log reads as the coder reads each of its lines, the lines its writer writes straight as well as
//   any other: after a first line that is a header, the lines that decode, and as many lines that cannot
//   be read as the coder fails on; a log without a readable header holds nothing, and all its lines
//   count as unread;
// - recovery, which reads each log from its file line by line and passes over what the journal holds
//   already, makes the journal that the logs' runs read whole and rebuilt make, each without what the
//   journal held of it (as recovery did before it streamed); it keeps at most the journal's limit of
//   runs, saves what it settled so that the file reads back as the journal it made, and a second
//   recovery of the same logs, as a start killed after its save finds them, changes nothing.
//
// The input's parts: the text of journal.json, the text of its changes, then the content of each move
// log. The items of moves cut short are looked for on an empty Mac in memory; the logs and the journal
// that recovery saves lie in a folder in memory (/dev/shm). Its dictionary is JournalFuzz.dict beside
// this file. Run it with -detect_leaks=0: the program's log keeps its newest entries for the support
// report, so an input whose recovery logs ends with more memory held than it began with, and a leak
// check after each such input would take most of the time; LeakSanitizer still looks for leaks when the
// run ends.

#include "UninstallCore/filesystem/MemoryFileSystem.h"
#include "UninstallCore/journal/JournalFile.h"
#include "UninstallCore/journal/MoveLog.h"
#include "UninstallCore/removal/Recovery.h"
#include "UninstallCore/removal/Sweep.h"
#include "fuzz/JSONRoundTrip.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace uninstall;

/// A folder in memory for the journal that recovery saves, emptied for each input: one for each process,
/// named after it. libFuzzer ends without running the program's exit handlers, so the folders of
/// processes that have ended go when the next one starts.
const fs::path& journalFolder()
{
    static const fs::path folder = [] {
        const fs::path memory = "/dev/shm";
        constexpr std::string_view prefix = "journal-fuzz-";
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(memory, ignored)) {
            const std::string name = entry.path().filename().string();
            if (!name.starts_with(prefix))
                continue;
            const int pid = std::atoi(name.c_str() + prefix.size());
            if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH)
                fs::remove_all(entry.path(), ignored);
        }
        const fs::path made = memory / (std::string(prefix) + std::to_string(::getpid()));
        fuzz::check(fs::create_directories(made, ignored) || fs::is_directory(made), "a folder in memory can be made");
        // Recovery tells of logs it cannot set aside, which the logs read from memory never can be.
        platform::log::setSink([](const platform::LogEntry&) {});
        return made;
    }();
    return folder;
}

/// The coder's journal of a text: the store's way of reading it.
std::optional<Journal> coderJournal(std::string_view text)
{
    const platform::json::DateCodingScope dates(platform::json::DateCoding::iso8601);
    const auto parsed = platform::json::parse(text);
    if (!parsed)
        return std::nullopt;
    return fuzz::decoded<Journal>(*parsed);
}

/// The journal's own reader of a text; nothing where it refuses it, as it may only with the coder's
/// error.
std::optional<Journal> streamedJournal(std::string_view text)
{
    try {
        return JournalFile::decode(text);
    } catch (const platform::DecodingError&) {
        return std::nullopt;
    }
}

/// The store's text of a journal, as the coder writes it.
std::string storeText(const Journal& journal)
{
    const platform::json::DateCodingScope dates(platform::json::DateCoding::iso8601);
    return fuzz::stored(journal);
}

void checkJournal(std::string_view text)
{
    const auto coder = coderJournal(text);
    const auto streamed = streamedJournal(text);
    fuzz::check(coder.has_value() == streamed.has_value(), "the journal's text reads as the coder reads it");
    if (!coder)
        return;
    fuzz::check(*coder == *streamed, "the journal read is the coder's");
    for (const auto& run : streamed->runs)
        (void)run.totalSize();
    const auto written = JournalFile::storedText(*streamed);
    fuzz::check(static_cast<bool>(written), "a journal read can be written");
    fuzz::check(written.value() == storeText(*streamed), "the journal is written as the store writes it");
    const auto again = coderJournal(written.value());
    fuzz::check(again.has_value(), "the journal written reads back through the coder");
    fuzz::check(storeText(*again) == written.value(), "the journal written reads back as the journal read");
}

void checkChanges(std::string_view text)
{
    // The coder's reading of each line: the first line is the header when it is an object holding
    // "continues", each other line a run when it is an object whose "run" decodes.
    JournalFile::Changes coder;
    const platform::json::DateCodingScope dates(platform::json::DateCoding::iso8601);
    bool first = true;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t feed = text.find('\n', start);
        const bool torn = feed == std::string_view::npos;
        const std::size_t end = torn ? text.size() : feed;
        const auto line = platform::json::parse(text.substr(start, end - start));
        const bool empty = end == start;
        start = end + 1;
        if (std::exchange(first, false) && line && line->is_object() && line->contains("continues")) {
            coder.header = true;
            continue;
        }
        if (line && line->is_object() && line->contains("run"))
            if (auto run = fuzz::decoded<JournalRun>(line->at("run"))) {
                coder.runs.push_back(std::move(*run));
                continue;
            }
        if (!torn && !empty)
            ++coder.unread;
    }
    const JournalFile::Changes read = JournalFile::readChanges(text);
    fuzz::check(read.header == coder.header, "the changes' header is the coder's");
    fuzz::check(read.runs == coder.runs, "the changes' runs are the coder's");
    fuzz::check(read.unread == coder.unread, "the changes' unread lines are the coder's");
}

/// The text of a file, empty when there is none.
std::string fileText(const fs::path& file)
{
    const auto data = platform::files::read(file.string());
    return data ? std::string(reinterpret_cast<const char*>(data.value().data()), data.value().size()) : std::string();
}

/// A start that finds the journal's text and its changes in a folder of their own. Whatever they hold, the
/// journal loaded holds no run twice; the changes stay as they were or are kept aside byte for byte; and
/// changes kept aside whose runs the journal took in went aside only once journal.json held them, which
/// the coder reads back from the disk as the journal loaded.
void checkLoad(const fs::path& folder, std::string_view journalText, std::string_view changesText)
{
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    std::ofstream(folder / JournalFile::fileName, std::ios::binary) << journalText;
    std::ofstream(folder / JournalFile::changesName, std::ios::binary) << changesText;
    JournalFile file(folder, "fuzz");
    const Journal loaded = file.load();
    const Journal laid = coderJournal(journalText).value_or(Journal{});
    // A run is held as often as journal.json holds it, once when it comes from the changes alone.
    std::map<platform::UUID, std::size_t> times;
    for (const JournalRun& run : laid.runs)
        ++times[run.id];
    for (const JournalRun& run : loaded.runs)
        times[run.id] = std::max<std::size_t>(times[run.id], 1);
    for (const JournalRun& run : loaded.runs)
        fuzz::check(times[run.id]-- > 0, "a load holds no run twice");
    const auto kept = file.changesKeptAs();
    if (!kept) {
        fuzz::check(fileText(file.changesURL()) == changesText, "changes not kept aside stay as they were");
        return;
    }
    fuzz::check(fileText(*kept) == changesText, "changes are kept aside byte for byte");
    if (loaded == laid)
        return;
    const auto written = coderJournal(fileText(file.url()));
    fuzz::check(written && storeText(*written) == storeText(loaded),
                "changes whose runs were taken in go aside once journal.json holds them");
}

/// A log's lines as the coder reads each of them whole, after the header the log's reader found.
struct CoderLog {
    std::vector<MoveLog::Line> lines;
    std::size_t unread = 0;
};

CoderLog coderLog(std::string_view text, bool headed)
{
    CoderLog log;
    bool first = true;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty())
            continue;
        if (std::exchange(first, false))
            continue;
        if (!headed) {
            ++log.unread;
            continue;
        }
        const auto parsed = platform::json::parse(line);
        std::optional<MoveLog::Line> read;
        try {
            if (parsed && parsed->is_object() && parsed->size() == 1) {
                const std::string& key = parsed->begin().key();
                const platform::JSON& value = parsed->begin().value();
                if (key == "moving")
                    read = platform::json::decode<MovingItem>(value);
                else if (key == "entry")
                    read = platform::json::decode<JournalEntry>(value);
                else if (key == "skip")
                    read = platform::json::decode<Skip>(value);
                else if (key == "finished")
                    read = MoveLog::Finished{platform::json::decode<platform::Date>(value)};
            }
        } catch (const std::exception&) {
            read.reset();
        }
        if (read)
            log.lines.push_back(std::move(*read));
        else
            ++log.unread;
    }
    // The first line of a log without a header is unread too.
    if (!headed && !first)
        ++log.unread;
    return log;
}

/// The path an end of a move names.
ItemPath endOf(const MoveLog::Line& line)
{
    if (const auto* entry = std::get_if<JournalEntry>(&line))
        return entry->original;
    if (const auto* skip = std::get_if<Skip>(&line))
        return skip->path;
    return ItemPath();
}

/// The run of a log read whole, each item whose move did not end settled by what lies on the Mac: as
/// recovery rebuilt it before it streamed.
JournalRun wholeRun(const MoveLog::Header& header, const std::vector<MoveLog::Line>& lines, const FileSystem& mac)
{
    JournalRun run;
    run.id = header.run;
    run.date = header.started;
    run.purpose = header.purpose;
    run.appNames = header.appNames;
    run.appIDs = header.appIDs;
    run.appTeams = header.appTeams;
    std::vector<MovingItem> begun;
    std::vector<bool> ended;
    std::map<ItemPath, std::deque<std::size_t>> open;
    for (const auto& line : lines) {
        if (const auto* item = std::get_if<MovingItem>(&line)) {
            open[item->path].push_back(begun.size());
            begun.push_back(*item);
            ended.push_back(false);
            continue;
        }
        if (auto found = open.find(endOf(line)); found != open.end() && !found->second.empty()) {
            ended[found->second.front()] = true;
            found->second.pop_front();
        }
        if (const auto* entry = std::get_if<JournalEntry>(&line))
            run.entries.push_back(*entry);
        else if (const auto* skip = std::get_if<Skip>(&line))
            run.skipped.push_back(*skip);
        else if (const auto* finished = std::get_if<MoveLog::Finished>(&line))
            run.date = finished->date;
    }
    std::set<ItemPath> recorded;
    for (const auto& entry : run.entries)
        recorded.insert(entry.trashed);
    std::map<std::pair<std::int32_t, std::uint64_t>, ItemPath> trashed;
    for (const ItemPath& folder : header.trashFolders)
        for (const Node& child : mac.children(folder))
            if (!recorded.contains(child.path))
                trashed.emplace(std::pair(child.device, child.fileID), child.path);
    for (std::size_t i = 0; i < begun.size(); ++i) {
        if (ended[i])
            continue;
        const MovingItem& item = begun[i];
        const auto now = mac.node(item.path);
        if (now && now->fileID == item.fileID && now->device == item.device)
            continue;
        if (const auto found = trashed.find({item.device, item.fileID}); found != trashed.end()) {
            run.entries.push_back(item.entry(found->second));
            trashed.erase(found);
        } else {
            run.skipped.push_back(Skip{.path = item.path, .why = Skip::Why::notFound});
        }
    }
    return run;
}

/// A log's run read whole, with where its log lies and what its header says.
struct WholeLog {
    fs::path file;
    platform::Date started;
    std::optional<platform::UUID> target;
    JournalRun run;
};

/// The journal that the logs' runs, read whole and taken oldest first, a sweep after its removal, make of
/// `journal`: each run merged into the one it belongs to without what that one holds, or added.
Journal wholeRecovery(Journal journal, std::vector<WholeLog> logs)
{
    std::map<platform::UUID, platform::Date> began;
    for (const WholeLog& log : logs)
        if (!log.target && (!began.contains(log.run.id) || began[log.run.id] < log.started))
            began[log.run.id] = log.started;
    // When each may go: a sweep not before its removal, and after it at the same time.
    const auto after = [&](const WholeLog& log) {
        const auto removal = log.target ? began.find(*log.target) : began.end();
        if (removal == began.end())
            return std::tuple(log.started, false);
        return std::tuple(std::max(log.started, removal->second), true);
    };
    std::sort(logs.begin(), logs.end(), [&](const WholeLog& a, const WholeLog& b) {
        return std::tuple_cat(after(a), std::tuple(a.started, a.file)) <
               std::tuple_cat(after(b), std::tuple(b.started, b.file));
    });
    std::set<platform::UUID> sweeps;
    for (const WholeLog& log : logs)
        if (log.target)
            sweeps.insert(log.run.id);
    for (WholeLog& log : logs) {
        JournalRun& rebuilt = log.run;
        if (rebuilt.entries.empty() && rebuilt.skipped.empty())
            continue;
        // A sweep goes into its removal's run while the journal holds it, else into a run of its own; a
        // run under the id of a sweep's log is no removal's.
        JournalRun* held = log.target && !sweeps.contains(*log.target) ? journal.run(*log.target) : nullptr;
        if (!held)
            held = journal.run(rebuilt.id);
        if (!held) {
            journal.add(std::move(rebuilt));
            continue;
        }
        const auto holds = [](const auto& list, const auto& value) {
            return std::find(list.begin(), list.end(), value) != list.end();
        };
        std::erase_if(rebuilt.entries.edit(), [&](const JournalEntry& entry) { return holds(held->entries, entry); });
        std::erase_if(rebuilt.skipped.edit(), [&](const Skip& skip) { return holds(held->skipped, skip); });
        Sweep::merge(rebuilt, *held);
    }
    return journal;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto parts = fuzz::parts(data, size);
    checkJournal(parts[0]);
    if (parts.size() > 1)
        checkChanges(parts[1]);

    const MemoryFileSystem mac(platform::Date{1'700'000'000});
    const fs::path& folder = journalFolder();
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored))
        fs::remove_all(entry.path(), ignored);
    if (parts.size() > 1)
        checkLoad(folder / "start", parts[0], parts[1]);
    std::vector<WholeLog> whole;
    std::vector<std::pair<fs::path, std::string_view>> logs;
    for (std::size_t i = 2; i < parts.size(); ++i) {
        const MoveLog::Record record = MoveLog::read(fuzz::bytes(parts[i]));
        const CoderLog coder = coderLog(parts[i], record.header.has_value());
        fuzz::check(record.lines == coder.lines, "a log's lines are the coder's");
        fuzz::check(record.unread == coder.unread, "a log's unread lines are the coder's");
        const fs::path file = folder / ("moves-" + std::to_string(i) + ".log");
        logs.emplace_back(file, parts[i]);
        if (!record.header)
            continue;
        const JournalRun rebuilt = record.rebuilt(mac);
        fuzz::check(rebuilt.id == record.header->run, "a log's run is its header's");
        const JournalRun read = wholeRun(*record.header, coder.lines, mac);
        fuzz::check(rebuilt == read, "a log's run is the run of its lines read whole");
        (void)rebuilt.totalSize();
        whole.push_back(
            {.file = file, .started = record.header->started, .target = record.header->target, .run = read});
    }
    const auto lay = [&] {
        for (const auto& [file, text] : logs)
            std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    };
    lay();

    Journal journal = streamedJournal(parts[0]).value_or(Journal{});
    const std::string expected = storeText(wholeRecovery(journal, whole));
    JournalFile file(folder, "fuzz");
    const auto outcome = Recovery::recover(file, journal, mac);
    fuzz::check(journal.runs.size() <= Journal::limit, "a journal keeps at most its limit of runs");
    const std::string recovered = storeText(journal);
    fuzz::check(recovered == expected, "recovery makes the journal of the logs read whole");
    if (!outcome.saveError && !outcome.runs.empty()) {
        const auto saved = platform::files::read((folder / JournalFile::fileName).string());
        fuzz::check(static_cast<bool>(saved), "the journal recovered is saved");
        const std::string_view text(reinterpret_cast<const char*>(saved.value().data()), saved.value().size());
        const auto again = coderJournal(text);
        fuzz::check(again && storeText(*again) == recovered, "the journal saved reads back as the one recovered");
    }
    lay();
    const auto second = Recovery::recover(file, journal, mac);
    fuzz::check(second.runs.empty() && storeText(journal) == recovered, "a second recovery changes nothing");
    return 0;
}
