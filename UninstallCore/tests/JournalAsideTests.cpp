// Changes whose runs a load takes into the journal stay where they are while that journal cannot be
// written, for the next start: that start has to find them again, whatever journal they continue, or
// none.

#include "UninstallCore/journal/Journal.h"
#include "UninstallCore/journal/JournalFile.h"
#include "platform/json/JSON.h"

#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace uninstall;
namespace fs = std::filesystem;

namespace journalaside {

JournalRun runNamed(std::string name)
{
    return JournalRun{
        .date = platform::Date::fromReferenceDate(700'000'000), .appNames = {name}, .appIDs = {"com.example." + name}};
}

/// The line of a run in the changes, as a save writes it.
std::string changesLineOf(const JournalRun& run)
{
    const platform::json::DateCodingScope dates(platform::json::DateCoding::iso8601);
    const std::string text = tessary::JSONFileStoreFile::storedText(platform::json::encode(Journal{{run}}));
    return "{\"run\":" + text.substr(9, text.size() - 11) + "}";
}

/// Runs `body` in a child process whose files cannot grow, as on a full disk; what it answers is what
/// went wrong, empty when nothing did.
std::string withFilesHeld(const std::function<std::string()>& body)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        struct rlimit limit {};
        std::string failed;
        if (std::signal(SIGXFSZ, SIG_IGN) == SIG_ERR || ::getrlimit(RLIMIT_FSIZE, &limit) != 0)
            failed = "the size of files cannot be held";
        limit.rlim_cur = 0;
        if (failed.empty() && ::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            failed = "the size of files cannot be held";
        if (failed.empty())
            failed = body();
        const bool written = ::write(ends[1], failed.data(), failed.size()) == static_cast<ssize_t>(failed.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(ends[1]);
    std::string reported;
    char block[512];
    for (ssize_t got; (got = ::read(ends[0], block, sizeof block)) > 0;)
        reported.append(block, static_cast<std::size_t>(got));
    ::close(ends[0]);
    int status = -1;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child ended before it told: " + reported;
    return reported;
}

// Changes whose runs no journal in place holds, loaded on a full disk that keeps the load from writing
// the journal that takes them in: journal.json cannot be decoded (and is moved aside) or is missing, and
// the changes continue it or have a header that cannot be read. Quit with no later save, the next start
// still has each run in its journal, once, and keeps the changes aside as they were.
TEST(JournalAside, ChangesThatContinueAJournalMovedAsideOnAFullDiskGiveTheirRunsToTheNextStart)
{
    const std::string damaged = R"({"runs":[{"appIDs":1}]})";
    // "continues" lacks a quote.
    std::string unreadHeader = JournalFile::changesHeader(damaged);
    unreadHeader.erase(unreadHeader.find("continues\"") + 9, 1);
    const JournalRun removal = runNamed("removal");
    JournalRun putBack = removal;
    putBack.putBack = platform::Date::fromReferenceDate(700'000'100);
    struct Case {
        const char* what;
        /// journal.json, none when it is missing.
        std::optional<std::string> journal;
        std::string header;
        std::vector<JournalRun> lines;
        /// The run the journal holds then.
        JournalRun loads;
    };
    const Case cases[] = {
        {.what = "journal.json undecodable, the changes continuing it",
         .journal = damaged,
         .header = JournalFile::changesHeader(damaged),
         .lines = {removal},
         .loads = removal},
        {.what = "journal.json undecodable, the changes' header unreadable",
         .journal = damaged,
         .header = unreadHeader,
         .lines = {removal},
         .loads = removal},
        {.what = "journal.json missing, the changes' header unreadable, the run put back on a later line",
         .journal = std::nullopt,
         .header = unreadHeader,
         .lines = {removal, putBack},
         .loads = putBack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempFolder folder;
        if (c.journal)
            folder.write("journal.json", *c.journal);
        std::string changes = c.header + "\n";
        for (const JournalRun& run : c.lines)
            changes += changesLineOf(run) + "\n";
        folder.write(JournalFile::changesName, changes);

        EXPECT_EQ(withFilesHeld([&]() -> std::string {
                      JournalFile file(folder.path(), "com.example.tests");
                      if (file.load() != Journal{{c.loads}})
                          return "the first load lacks the removal";
                      if (testsupport::contentOf(file.changesURL()) != changes || file.changesKeptAs())
                          return "the changes did not stay in place as they were";
                      return {};
                  }),
                  "");

        JournalFile file(folder.path(), "com.example.tests");
        EXPECT_EQ(file.load(), Journal{{c.loads}}) << "the removal's items lie in the Trash, recorded in no journal";
        // Written before the changes went aside, byte for byte.
        EXPECT_EQ(JournalFile(folder.path(), "com.example.tests").load(), Journal{{c.loads}});
        ASSERT_TRUE(file.changesKeptAs());
        EXPECT_EQ(testsupport::contentOf(*file.changesKeptAs()), changes);
        EXPECT_FALSE(fs::exists(file.changesURL()));
    }
}

} // namespace journalaside
