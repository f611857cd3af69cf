// `journal.json` and the move logs beside it, with the recovery at a start: reading never crashes; a
// journal that decodes is written and read back alike, and its sizes add up without overflow; a log
// without a readable header holds nothing; recovery keeps at most the journal's limit of runs, saves
// what it settled so that the file reads back as the journal it made, and a second recovery changes
// nothing.
//
// The input's parts: the text of journal.json, then the content of each move log. The items of moves
// cut short are looked for on an empty Mac in memory.

#include "UninstallCore/filesystem/MemoryFileSystem.h"
#include "UninstallCore/journal/JournalFile.h"
#include "UninstallCore/journal/MoveLog.h"
#include "UninstallCore/removal/Recovery.h"
#include "fuzz/JSONRoundTrip.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

const fs::path& journalFolder()
{
    static const fs::path folder = [] {
        char pattern[] = "/tmp/journal-fuzz-XXXXXX";
        fuzz::check(::mkdtemp(pattern) != nullptr, "a temporary folder can be made");
        return fs::path(pattern);
    }();
    return folder;
}

void writeFile(const fs::path& path, std::string_view content)
{
    std::ofstream(path, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace uninstall;
    const auto parts = fuzz::parts(data, size);

    if (const auto json = platform::json::parse(parts[0]))
        fuzz::roundTrip<Journal>(*json, false, [](const Journal& journal) {
            for (const auto& run : journal.runs)
                (void)run.totalSize();
        });

    const MemoryFileSystem mac(platform::Date{1'700'000'000});
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const auto record = MoveLog::read(fuzz::bytes(parts[i]));
        if (!record.header) {
            fuzz::check(record.lines.empty(), "a log without a readable header holds nothing");
            continue;
        }
        fuzz::check(record.run().id == record.header->run, "a log's run is its header's");
        (void)record.unfinished();
        const JournalRun rebuilt = record.rebuilt(mac);
        (void)rebuilt.totalSize();
    }

    const fs::path& folder = journalFolder();
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored))
        fs::remove_all(entry.path(), ignored);
    writeFile(folder / JournalFile::fileName, parts[0]);
    for (std::size_t i = 1; i < parts.size(); ++i)
        writeFile(folder / ("moves-" + std::to_string(i) + ".log"), parts[i]);

    JournalFile file(folder, "fuzz");
    Journal journal = file.load();
    const auto outcome = Recovery::recover(file, journal, mac);
    fuzz::check(journal.runs.size() <= Journal::limit, "a journal keeps at most its limit of runs");
    const std::string recovered = fuzz::stored(journal);
    if (!outcome.saveError && !outcome.runs.empty()) {
        JournalFile again(folder, "fuzz");
        fuzz::check(fuzz::stored(again.load()) == recovered, "the journal saved reads back as the one recovered");
    }
    const auto second = Recovery::recover(file, journal, mac);
    fuzz::check(second.runs.empty() && fuzz::stored(journal) == recovered, "a second recovery changes nothing");
    return 0;
}
