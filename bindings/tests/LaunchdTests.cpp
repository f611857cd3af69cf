/*
 * Tests Launchd, which runs launchctl to look up, stop, enable and disable the user's jobs,
 * against a fake launchctl in a temporary folder. A test writes the loaded jobs and the bootout
 * behaviour as files of that folder, calls Launchd, then compares the answer and the command lines
 * the fake recorded. Those files have to be written before the call they are meant to steer. The
 * later tests go through launchStop(), which handles the jobs of a whole app, and a death test
 * holds the rule for test hosts.
 */
#include "bindings/launchd/Launchd.h"

#include "testsupport/FakeTools.h"
#include "testsupport/TempFolder.h"
#include "testsupport/mac/FixtureMac.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace uninstall;
using Result = LaunchStop::Result;

namespace {

/// The user's launchd behind the fake launch tool: the loaded jobs and how bootout treats each.
class Jobs {
public:
    Jobs() : tool_(testsupport::installFakeTool("launchctl", folder_.path())) {}

    // The test host rule is off by default so that calls reach the fake; the death test turns it
    // on.
    Launchd launchd(bool testHost = false) const { return Launchd(tool_, testHost); }
    // One label to a line, each line ended by a newline.
    void loaded(std::string_view labels) const { folder_.write("loaded", labels); }
    /// Bootout of the label keeps or removes it, exits with the status and prints the complaint.
    void bootout(std::string_view script) const { folder_.write("bootout", script); }
    std::vector<std::string> calls() const { return testsupport::fakeToolCalls(folder_.path()); }
    /// A call of the fake as it records it, the label in the user's GUI domain.
    static std::string call(const std::string& verb, const std::string& label)
    {
        return "launchctl " + verb + " gui/" + std::to_string(::getuid()) + "/" + label;
    }

private:
    // Has to stay above tool_: fields are built in the order they are declared, and the
    // constructor passes this folder's path on to make tool_.
    testsupport::TempFolder folder_;
    std::string tool_;
};

} // namespace

TEST(Launchd, TellsALabelFromAnythingElse)
{
    // Letters and digits of other scripts count, and so does a combining accent after a letter,
    // but neither an accent nor a hyphen may come first: "a-" passes and "-h" does not. A slash
    // would add a further part to the gui/uid/label target. The last row ends in the byte 0xFF,
    // which no UTF-8 text contains.
    const std::pair<const char*, bool> cases[] = {
        {"com.example.agent", true},
        {"com.example.agent_2-x", true},
        {"caf\u00e9.d\u00e9j\u00e0", true},
        {"cafe\u0301.job", true},
        {"\u65e5\u672c.\u0661\u0662", true},
        {"a", true},
        {"a-", true},
        {"", false},
        {"-h", false},
        {"--help", false},
        {"a b", false},
        {"a/b", false},
        {"gui/501/a", false},
        {"a\nb", false},
        {"a;b", false},
        {"\u0301a", false},
        {"a\xff", false},
    };
    for (const auto& [label, valid] : cases)
        EXPECT_EQ(Launchd::isLabel(label), valid) << label;
    // The length of 3 keeps the NUL inside the string. Without it the text would end after "a",
    // which is a valid label.
    EXPECT_FALSE(Launchd::isLabel(std::string("a\0b", 3)));
}

TEST(Launchd, ATextThatIsNoLabelRunsNothing)
{
    Jobs jobs;
    // The fake lists -h as loaded, so a stop without the label check would find a job and leave
    // calls on record.
    jobs.loaded("-h\n");
    const Launchd launchd = jobs.launchd();
    for (const char* text : {"-h", "", "a b", "--all"}) {
        EXPECT_EQ(launchd.stop(text), Result::failed("not a label")) << text;
        launchd.setEnabled(text, true);
        launchd.setEnabled(text, false);
    }
    EXPECT_TRUE(jobs.calls().empty());
}

TEST(Launchd, StopsALoadedJobByBootingItOut)
{
    Jobs jobs;
    jobs.loaded("com.example.agent_2-x\ncaf\u00e9.agent\n");
    const Launchd launchd = jobs.launchd();
    EXPECT_TRUE(launchd.isLoaded("com.example.agent_2-x"));
    EXPECT_EQ(launchd.stop("com.example.agent_2-x"), Result::stopped());
    EXPECT_FALSE(launchd.isLoaded("com.example.agent_2-x"));
    EXPECT_EQ(launchd.stop("caf\u00e9.agent"), Result::stopped());
    const auto calls = jobs.calls();
    // Call 0 is the print of the first isLoaded. Calls 1 to 3 belong to stop: it looks for the
    // job, boots it out and looks again.
    EXPECT_EQ(std::vector(calls.begin() + 1, calls.begin() + 4),
              (std::vector<std::string>{Jobs::call("print", "com.example.agent_2-x"),
                                        Jobs::call("bootout", "com.example.agent_2-x"),
                                        Jobs::call("print", "com.example.agent_2-x")}));
}

TEST(Launchd, AJobNotLoadedIsNotBootedOut)
{
    Jobs jobs;
    jobs.loaded("com.example.other\n");
    EXPECT_EQ(jobs.launchd().stop("com.example.agent"), Result::notLoaded());
    EXPECT_EQ(jobs.calls(), std::vector<std::string>{Jobs::call("print", "com.example.agent")});
}

TEST(Launchd, JudgesABootoutByWhetherTheJobIsGone)
{
    struct Case {
        const char* script;
        Result result;
    };
    // Tabs part the label, keep or remove, the exit status and the complaint. The status does not
    // decide: 0 with the job kept is a failure, 37 with the job gone is a stop. A complaint of
    // blanks alone is trimmed to an empty reason.
    const Case cases[] = {
        {"com.example.agent\tkeep\t0", Result::failed("still loaded")},
        {"com.example.agent\tkeep\t5\tBoot-out failed: 5: Input/output error",
         Result::failed("Boot-out failed: 5: Input/output error")},
        {"com.example.agent\tkeep\t5\t  \t", Result::failed("")},
        {"com.example.agent\tremove\t37\tOperation already in progress", Result::stopped()},
    };
    for (const auto& [script, result] : cases) {
        Jobs jobs;
        jobs.loaded("com.example.agent\n");
        jobs.bootout(script);
        EXPECT_EQ(jobs.launchd().stop("com.example.agent"), result) << script;
    }
}

TEST(Launchd, AToolThatCannotStartFindsNothingLoaded)
{
    // Nothing is installed in this folder, so the tool's path names no file.
    testsupport::TempFolder folder;
    const Launchd launchd((folder / "launchctl").string(), false);
    const auto run = launchd.run({"print", "gui/0/x"});
    EXPECT_EQ(run.status, -1);
    EXPECT_FALSE(run.output.empty()) << "why it could not start";
    EXPECT_FALSE(launchd.isLoaded("com.example.agent"));
    EXPECT_EQ(launchd.stop("com.example.agent"), Result::notLoaded());
    launchd.setEnabled("com.example.agent", false);
}

TEST(Launchd, RunAnswersTheStatusAndBothStreamsAsOneText)
{
    Jobs jobs;
    const auto run = jobs.launchd().run({"print", Launchd::target("com.example.gone")});
    EXPECT_EQ(run, (Launchd::Run{113, "Could not find service \"com.example.gone\" in domain for port\n"}));
    EXPECT_EQ(Launchd::target("a.b"), "gui/" + std::to_string(::getuid()) + "/a.b");
}

TEST(Launchd, DisablesThenStopsEachOfAnAppsJobsInTurn)
{
    Jobs jobs;
    jobs.loaded("a\nb\n");
    testsupport::FixtureMac mac;
    auto bundle = mac.app("Tool", "com.example.tool");
    bundle.launchAgent("b").launchAgent("a");
    auto app = mac.identity(bundle);
    // The nested identifiers repeat the labels of the two agents, yet each job is handled once:
    // four calls for a, then four for b.
    app.nestedIDs = {"a", "b"};

    jobs.launchd().launchStop().stopAll(app, *mac.fs());
    // Disable goes first because launchd does not load a disabled job again, so the job cannot
    // come back after its bootout.
    EXPECT_EQ(jobs.calls(), (std::vector<std::string>{Jobs::call("disable", "a"), Jobs::call("print", "a"),
                                                      Jobs::call("bootout", "a"), Jobs::call("print", "a"),
                                                      Jobs::call("disable", "b"), Jobs::call("print", "b"),
                                                      Jobs::call("bootout", "b"), Jobs::call("print", "b")}));

    jobs.launchd().launchStop().forApp(app, *mac.fs());
    // The record still begins with the calls of stopAll, so only its end is compared.
    const auto calls = jobs.calls();
    EXPECT_EQ(std::vector(calls.end() - 2, calls.end()),
              (std::vector<std::string>{Jobs::call("enable", "a"), Jobs::call("enable", "b")}));
}

TEST(LaunchdDeathTest, EnablingInsideATestHostStopsTheProgram)
{
    Jobs jobs;
    jobs.loaded("com.example.agent\n");
    const Launchd launchd = jobs.launchd(true);
    EXPECT_DEATH(launchd.setEnabled("com.example.agent", false), "test host");
    EXPECT_DEATH(launchd.launchStop().enabler("com.example.agent"), "test host");
    // The text is no label, yet the program stops all the same: the test host rule does not wait
    // for the label check.
    EXPECT_DEATH(launchd.launchStop().disabler("-h"), "test host");
    // EXPECT_DEATH runs its statement in a child process, but a call made there would still be
    // recorded in the shared folder and show up here.
    EXPECT_TRUE(jobs.calls().empty()) << "the tool never ran";
}
