/*
 * Checks the report for support: which log lines are dropped, how home folders are shortened, and
 * how title, facts, lines and footer are put together. Each scrub call takes a line, the Mac's
 * name, the user's name and the home folder, and gives the cleaned line, or nothing when the line
 * has to go. The build calls run whole logs through the same rules and through the limit of 200
 * lines.
 */
#include "TessaryKit/report/DiagnosticReport.h"

#include <gtest/gtest.h>

namespace Report = tessary::DiagnosticReport;

namespace {

// Contains the application's name, so it fits only reports built for "Uninstall".
const std::string footer =
    "Log since Uninstall last opened, newest last, up to 200 lines. This Mac's name is left out.";

// Counts from 1, so the entry at index i reads "line i+1"; the numbers expected in the limit test
// rest on this.
std::vector<std::string> numbered(int count, const std::string& prefix = "line ")
{
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i)
        lines.push_back(prefix + std::to_string(i));
    return lines;
}

} // namespace

TEST(DiagnosticReport, ScrubsTheUsersHomeAndDropsLinesThatNameTheUserOrTheMac)
{
    using Result = std::optional<std::string>;
    // Names match as whole words in any case: "TESTER" and "tester's" drop the line, "testers"
    // does not. Home folders are shortened before the names are looked for, otherwise
    // "/Users/tester/Library" would drop its line too.
    const std::tuple<const char*, Result> cases[] = {
        {"open /Users/tester/Library/Caches", "open ~/Library/Caches"},
        {"home is /Users/tester", "home is ~"},
        {"open /home/tester/.config/x and /home/tester", "open ~/.config/x and ~"},
        {"TESTER signed in", std::nullopt},
        {"testers signed in", "testers signed in"},
        {"tester's settings", std::nullopt},
        {"/Users/Tester/x", std::nullopt}, // the folder's name differs in case, so it stays and names the user
        {"/Users/testerx/y", "/Users/testerx/y"},
        {"/home/testerx/y", "/home/testerx/y"},
        {"renamed to Ann's Mac (2)", std::nullopt},
        {"on ann's mac (2) again", std::nullopt},
        {"on Ann's Mac (20)", "on Ann's Mac (20)"},
        {"Ann's Mac (2)", std::nullopt},
        {"nothing here", "nothing here"},
        {"", ""},
    };
    // The home folder is passed with a slash at its end, yet "/home/tester" without one must still
    // become "~".
    for (const auto& [line, expected] : cases)
        EXPECT_EQ(Report::scrub(line, "Ann's Mac (2)", "tester", "/home/tester/"), expected) << line;
}

TEST(DiagnosticReport, AUserNameThatBeginsAnotherIsNoPrefixOfItsHome)
{
    // With no home folder given, "/Users/" and the user's name are still recognised as a home.
    EXPECT_EQ(Report::scrub("/Users/anna/x", "", "ann", ""), "/Users/anna/x");
    EXPECT_EQ(Report::scrub("/Users/ann/x /Users/ann", "", "ann", ""), "~/x ~");
    EXPECT_EQ(Report::scrub("a.b/c", "", "a.b", ""), std::nullopt);
    EXPECT_EQ(Report::scrub("axb/c", "", "a.b", ""), "axb/c") << "a name is no pattern";
}

// Both names are looked for at once: one that begins the other must not hide it.
TEST(DiagnosticReport, EitherNameIsFoundWhenOneBeginsTheOther)
{
    using Result = std::optional<std::string>;
    const std::tuple<const char*, Result> cases[] = {
        {"anna signed in", std::nullopt},
        {"ann signed in", std::nullopt},
        {"ANNA's disk", std::nullopt},
        {"annabel signed in", "annabel signed in"},
        {"joanna signed in", "joanna signed in"},
    };
    for (const auto& [line, expected] : cases) {
        // In "anna signed in", "ann" fits the first three letters but fails at the word's end, and
        // "anna" must still be tried from the same place. Both orders are run, so neither argument
        // is favoured.
        EXPECT_EQ(Report::scrub(line, "anna", "ann", ""), expected) << line;
        EXPECT_EQ(Report::scrub(line, "ann", "anna", ""), expected) << line;
    }
}

TEST(DiagnosticReport, EmptyNamesScrubNothing)
{
    EXPECT_EQ(Report::scrub("open /Users/tester/x", "", "", ""), "open /Users/tester/x");
    // Without its final slash this home is empty, and it must not turn the slashes of a path into
    // "~".
    EXPECT_EQ(Report::scrub("/x/y", "", "", "/"), "/x/y");
}

TEST(DiagnosticReport, InvalidUTF8IsRepaired)
{
    // FF cannot occur in UTF-8. It becomes U+FFFD, the bytes EF BF BD, and the line is kept.
    EXPECT_EQ(Report::scrub("bad \xFF byte", "", "tester", ""), "bad \xEF\xBF\xBD byte");
}

TEST(DiagnosticReport, BuildsTitleFactsLinesAndFooter)
{
    const std::vector<std::pair<std::string, std::string>> facts{{"Version", "2.1 (45)"}, {"macOS", "26.0"}};
    const std::vector<std::string> lines{"started", "open /Users/tester/Library", "TESTER signed in", "done"};
    // The dropped third line leaves no gap between its neighbours.
    EXPECT_EQ(Report::build("Uninstall", facts, lines, "Mac", "tester", ""),
              "Uninstall report\nVersion: 2.1 (45)\nmacOS: 26.0\n\nstarted\nopen ~/Library\ndone\n\n" + footer);
    EXPECT_EQ(Report::build("Uninstall", facts, {}, "Mac", "tester", ""),
              "Uninstall report\nVersion: 2.1 (45)\nmacOS: 26.0\n\n" + footer);
    // A log whose only line is dropped looks like an empty log: one blank line, then the footer.
    EXPECT_EQ(Report::build("Uninstall", {}, {"tester"}, "", "tester", ""), "Uninstall report\n\n" + footer);
}

TEST(DiagnosticReport, KeepsTheNewestTwoHundredOfTheKeptLines)
{
    // Returns the lines between the first and the last blank line. The last of them ends where
    // that final blank line begins, so the next step passes "end" and stops the loop.
    const auto body = [](const std::string& report) {
        const auto start = report.find("\n\n") + 2;
        const auto end = report.rfind("\n\n");
        std::vector<std::string> lines;
        for (auto at = start; at < end;) {
            const auto next = report.find('\n', at);
            lines.push_back(report.substr(at, next - at));
            at = next + 1;
        }
        return lines;
    };
    const auto lines250 = body(Report::build("Uninstall", {}, numbered(250), "", "tester", ""));
    ASSERT_EQ(lines250.size(), 200u);
    EXPECT_EQ(lines250.front(), "line 51");
    EXPECT_EQ(lines250.back(), "line 250");

    auto lines = numbered(201);
    for (int i : {0, 50, 100, 150, 200})
        lines[i] = "tester did " + std::to_string(i);
    const auto kept = body(Report::build("Uninstall", {}, lines, "", "tester", ""));
    ASSERT_EQ(kept.size(), 196u);
    EXPECT_EQ(kept.front(), "line 2");
    EXPECT_EQ(kept.back(), "line 200");
}

TEST(DiagnosticReport, TheMailSubjectIsNotLocalised)
{
    EXPECT_EQ(Report::subject("Uninstall", "2.1", "45"), "Uninstall report 2.1 (45)");
}
