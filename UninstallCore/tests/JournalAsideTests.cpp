// Changes whose runs a load takes into the journal stay where they are while that journal cannot be
// written, for the next start: that start has to find them again, whatever journal they continue.

#include "UninstallCore/journal/Journal.h"
#include "UninstallCore/journal/JournalFile.h"
#include "platform/json/JSON.h"

#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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

// journal.json that cannot be decoded, and changes that continue it with a removal: the load moves the
// journal aside and takes the removal in, on a full disk that keeps it from writing the new journal.
// Quit with no later save, the next start still has the removal in its journal.
TEST(JournalAside, DISABLED_ChangesThatContinueAJournalMovedAsideOnAFullDiskGiveTheirRunsToTheNextStart)
{
    testsupport::TempFolder folder;
    const std::string damaged = R"({"runs":[{"appIDs":1}]})";
    folder.write("journal.json", damaged);
    const JournalRun removal = runNamed("removal");
    folder.write(JournalFile::changesName, JournalFile::changesHeader(damaged) + "\n" + changesLineOf(removal) + "\n");

    EXPECT_EQ(withFilesHeld([&]() -> std::string {
                  JournalFile file(folder.path(), "com.example.tests");
                  const Journal journal = file.load();
                  if (journal.runs.size() != 1 || journal.runs.front().id != removal.id)
                      return "the first load lacks the removal";
                  return {};
              }),
              "");

    JournalFile file(folder.path(), "com.example.tests");
    const Journal next = file.load();
    ASSERT_EQ(next.runs.size(), 1u) << "the removal's items lie in the Trash, recorded in no journal";
    EXPECT_EQ(next.runs.front().id, removal.id);
}

} // namespace journalaside
