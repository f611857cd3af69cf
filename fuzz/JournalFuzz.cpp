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
// - a log without a readable header holds nothing;
// - recovery keeps at most the journal's limit of runs, saves what it settled so that the file reads
//   back as the journal it made, and a second recovery changes nothing.
//
// The input's parts: the text of journal.json, the text of its changes, then the content of each move
// log. The items of moves cut short are looked for on an empty Mac in memory; the journal that recovery
// saves goes to a folder in memory (/dev/shm). Its dictionary is JournalFuzz.dict beside this file.
// Run it with -detect_leaks=0: the program's log keeps its newest entries for the support report, so an
// input whose recovery logs ends with more memory held than it began with, and a leak check after each
// such input would take most of the time; LeakSanitizer still looks for leaks when the run ends.

#include "UninstallCore/filesystem/MemoryFileSystem.h"
#include "UninstallCore/journal/JournalFile.h"
#include "UninstallCore/journal/MoveLog.h"
#include "UninstallCore/removal/Recovery.h"
#include "fuzz/JSONRoundTrip.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>
#include <unistd.h>
#include <utility>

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto parts = fuzz::parts(data, size);
    checkJournal(parts[0]);
    if (parts.size() > 1)
        checkChanges(parts[1]);

    const MemoryFileSystem mac(platform::Date{1'700'000'000});
    std::vector<MoveLog::Record> records;
    for (std::size_t i = 2; i < parts.size(); ++i) {
        MoveLog::Record record = MoveLog::read(fuzz::bytes(parts[i]));
        if (!record.header) {
            fuzz::check(record.lines.empty(), "a log without a readable header holds nothing");
            continue;
        }
        fuzz::check(record.run().id == record.header->run, "a log's run is its header's");
        (void)record.unfinished();
        const JournalRun rebuilt = record.rebuilt(mac);
        (void)rebuilt.totalSize();
        records.push_back(std::move(record));
    }

    const fs::path& folder = journalFolder();
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored))
        fs::remove_all(entry.path(), ignored);
    Journal journal = streamedJournal(parts[0]).value_or(Journal{});
    JournalFile file(folder, "fuzz");
    const auto outcome = Recovery::recover(file, journal, mac, records);
    fuzz::check(journal.runs.size() <= Journal::limit, "a journal keeps at most its limit of runs");
    const std::string recovered = storeText(journal);
    if (!outcome.saveError && !outcome.runs.empty()) {
        const auto saved = platform::files::read((folder / JournalFile::fileName).string());
        fuzz::check(static_cast<bool>(saved), "the journal recovered is saved");
        const std::string_view text(reinterpret_cast<const char*>(saved.value().data()), saved.value().size());
        const auto again = coderJournal(text);
        fuzz::check(again && storeText(*again) == recovered, "the journal saved reads back as the one recovered");
    }
    const auto second = Recovery::recover(file, journal, mac, records);
    fuzz::check(second.runs.empty() && storeText(journal) == recovered, "a second recovery changes nothing");
    return 0;
}
