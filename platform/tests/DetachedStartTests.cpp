/*
 * Starts real shell scripts through startDetached and DetachedRun and judges them by the files
 * they leave in a temporary folder. The programs run on their own, so the tests poll with a time
 * limit instead of expecting a result at once. Ended children are looked up in /proc to see that
 * they were collected. The last test covers the search for a program along a path list.
 */
#include "platform/system/DetachedStart.h"

#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <thread>

namespace fs = std::filesystem;
using platform::process::findExecutable;
using platform::process::startDetached;

namespace {

// The file needs its execute permission and the "#!" line at its very start to be run directly as
// a program.
fs::path scriptIn(const testsupport::TempFolder& folder, const std::string& name, const std::string& body)
{
    const fs::path file = folder.write(name, "#!/bin/sh\n" + body + "\n");
    fs::permissions(file, fs::perms::owner_all);
    return file;
}

// The children of this process that ended and were not collected.
int zombieChildren()
{
    int zombies = 0;
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return 0;
    while (const dirent* entry = ::readdir(proc)) {
        std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
        std::string line;
        // Entries without a readable stat file are passed over, and so is a process that went away
        // after the folder was listed.
        if (!std::getline(stat, line))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces, so read after its last ")".
        const auto close = line.rfind(')');
        // The entry "." leads to /proc/stat, whose first line has no ")". The length check keeps
        // the two reads below inside the line.
        if (close == std::string::npos || close + 4 > line.size())
            continue;
        // In "12 (sh) Z 7 ..." the ")" is at index 6, so the state is at 8 and the parent's id
        // starts at 10.
        const char state = line[close + 2];
        const long parent = std::strtol(line.c_str() + close + 4, nullptr, 10);
        if (parent == ::getpid() && state == 'Z')
            ++zombies;
    }
    ::closedir(proc);
    return zombies;
}

// Polls every 10 milliseconds for up to 500 rounds, about five seconds of waiting, then asks one
// last time. A condition that already holds costs no wait.
bool eventually(const std::function<bool()>& done)
{
    for (int round = 0; round < 500 && !done(); ++round)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
}

} // namespace

TEST(DetachedStart, RunsTheProgramWithItsArgumentsAsTheyAreAndLeavesNoZombie)
{
    testsupport::TempFolder folder;
    // The script collects its output in mark.new and renames it as its last step, so once "mark"
    // exists its content is complete.
    const fs::path mark = folder / "mark";
    // Each argument on a line of its own, the session it runs in, and whether it could read anything.
    const fs::path program =
        scriptIn(folder, "record",
                 "for a in \"$@\"; do echo \"$a\"; done > '" + mark.string() +
                     ".new'; cut -d' ' -f6 /proc/$$/stat >> '" + mark.string() + ".new'; cat >> '" + mark.string() +
                     ".new'; mv '" + mark.string() + ".new' '" + mark.string() + "'");
    ASSERT_TRUE(startDetached(program.string(), {"https://x.test/?a=1&b=2", "$(touch pwned)", "-v"}));
    ASSERT_TRUE(eventually([&] { return fs::exists(mark); }));
    std::ifstream in(mark);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // Three arguments and the session number make four lines. The script's cat adds whatever
    // standard input holds, so readable input would raise the count.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "https://x.test/?a=1&b=2");
    EXPECT_EQ(lines[1], "$(touch pwned)");
    EXPECT_EQ(lines[2], "-v");
    EXPECT_NE(std::stol(lines[3]), static_cast<long>(::getsid(0))) << "a session of its own";
    EXPECT_FALSE(fs::exists(folder / "pwned")) << "no shell reads the arguments";
    // The child may be collected a little after its last output appears, so the count is polled.
    EXPECT_TRUE(eventually([] { return zombieChildren() == 0; }));
}

TEST(DetachedStart, SaysWhyAProgramDidNotStart)
{
    testsupport::TempFolder folder;
    // The failure has to come back from the start call itself, and its description has to name the
    // program.
    const auto missing = startDetached((folder / "none").string(), {});
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().description.find("none"), std::string::npos);
    const fs::path plain = folder.write("plain", "not a program");
    EXPECT_FALSE(startDetached(plain.string(), {}));
}

TEST(DetachedStart, AKeptRunEndsWhenAskedAndIsNeverSignalledOnceItHasEnded)
{
    testsupport::TempFolder folder;
    const fs::path mark = folder / "ended";
    const fs::path ready = folder / "ready";
    // It notes the signal that ends it, so the test sees that `end` reached it and nothing else did, and
    // says when it listens for it.
    const fs::path program = scriptIn(folder, "wait",
                                      "trap \"echo TERM > '" + mark.string() + "'; exit 0\" TERM; touch '" +
                                          ready.string() + "'; while :; do sleep 0.05; done");
    auto run = platform::process::DetachedRun::start(program.string(), {});
    ASSERT_TRUE(run);
    EXPECT_TRUE(run.value()->running());
    // Without this wait the signal could arrive before the script has set its trap. The shell
    // would then die of it without writing the mark.
    ASSERT_TRUE(eventually([&] { return fs::exists(ready); }));
    run.value()->end();
    // The shell runs its trap after the current sleep of 0.05 seconds returns, so the end is not
    // immediate.
    ASSERT_TRUE(eventually([&] { return !run.value()->running(); }));
    std::ifstream in(mark);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "TERM");
    // By now the process has been seen to end, and its number may belong to another process, so a
    // second call must send nothing.
    run.value()->end();
    EXPECT_TRUE(eventually([] { return zombieChildren() == 0; }));

    // One that ends by itself is seen to have ended.
    auto quick = platform::process::DetachedRun::start(scriptIn(folder, "quick", "exit 3").string(), {});
    ASSERT_TRUE(quick);
    // A non-zero exit status counts as an end like any other.
    EXPECT_TRUE(eventually([&] { return !quick.value()->running(); }));
    EXPECT_FALSE(platform::process::DetachedRun::start((folder / "none").string(), {}));
}

TEST(DetachedStart, FindsAProgramOnlyInTheAbsoluteFoldersOfThePath)
{
    testsupport::TempFolder folder;
    const fs::path tool = scriptIn(folder, "second/xdg-open", "exit 0");
    folder.write("first/xdg-open", "not executable");
    folder.folder("third/xdg-open");
    // The candidates ahead of the right one are a file without execute permission, a folder of the
    // program's name, an empty entry and a relative one. The last folder carries a trailing slash,
    // which must not be doubled in the result.
    const std::string path = (folder / "first").string() + ":" + (folder / "third").string() +
                             "::relative:" + (folder / "second").string() + "/";
    EXPECT_EQ(findExecutable("xdg-open", path), tool.string());
    EXPECT_FALSE(findExecutable("xdg-open", (folder / "first").string()));
    EXPECT_FALSE(findExecutable("xdg-open", ""));
    EXPECT_EQ(findExecutable(tool.string(), ""), tool.string()) << "a path is taken as it is";
}
