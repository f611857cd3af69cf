/*
 * Checks the URLs by which other programs can ask for an app or for the leftovers of a trashed
 * one. Text goes through platform::URL and then WayIn::parse, which gives one of three requests or
 * nothing; url() takes the way back, and both directions must agree. The host picks the kind of
 * request and a single query parameter carries its value. A separate check, which needs the home
 * folder and a user number, tells whether a path is an app lying directly in a trash.
 */
#include "UninstallCore/wayin/WayIn.h"

#include <gtest/gtest.h>

using namespace uninstall;

namespace {

std::optional<WayIn> parse(const std::string& text)
{
    // Text that is no URL and a URL that is no request both end as nullopt, so the refusal test
    // does not tell which step said no.
    const auto url = platform::URL::parse(text);
    return url ? WayIn::parse(*url) : std::nullopt;
}

// Turns a request into text that names its kind, so a path request and a trashed request for the
// same path can't pass for each other, and a failed check is readable.
std::string describe(const std::optional<WayIn>& request)
{
    if (!request)
        return "none";
    return std::visit(
        [](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            // The choice must be made at compile time, because the lambda is compiled for each
            // alternative and App is read through id while the others are read through path.
            if constexpr (std::is_same_v<T, WayIn::App>)
                return "app " + value.id;
            else if constexpr (std::is_same_v<T, WayIn::Path>)
                return "path " + value.path.string();
            else
                return "trashed " + value.path.string();
        },
        request->value());
}

} // namespace

TEST(WayIn, ReadsTheThreeRequests)
{
    // Percent escapes are decoded but a plus stays a plus. Doubled and trailing slashes disappear
    // from the path. User, port, URL path and fragment are ignored, and leftovers also accepts an
    // app outside a trash, such as one on the Desktop.
    const std::pair<const char*, const char*> cases[] = {
        {"app?id=com.example.Editor", "app com.example.Editor"},
        {"app?id=Com.Example.EDITOR", "app Com.Example.EDITOR"},
        {"app?path=/Applications/My%20Editor.app", "path /Applications/My Editor.app"},
        {"app?path=/Applications/A+B.app", "path /Applications/A+B.app"},
        {"app?path=/Applications/A.APP", "path /Applications/A.APP"},
        {"app?path=/Applications/A.app/", "path /Applications/A.app"},
        {"app?path=//Applications//A.app", "path /Applications/A.app"},
        {"app/some/path?path=/Applications/A.app#fragment", "path /Applications/A.app"},
        {"user:secret@app:8080?path=/Applications/A.app", "path /Applications/A.app"},
        {"leftovers?path=/Users/ann/.Trash/Editor.app", "trashed /Users/ann/.Trash/Editor.app"},
        {"leftovers?path=/Users/ann/Desktop/Editor.app", "trashed /Users/ann/Desktop/Editor.app"},
    };
    for (auto [rest, expected] : cases)
        EXPECT_EQ(describe(parse(std::string("harrowly-uninstall://") + rest)), expected) << rest;
}

TEST(WayIn, RefusesEveryOtherURL)
{
    // The value has the right form, an absolute path ending in .app, so only its length of 65554
    // characters can get it refused.
    const std::string longValue = "/Applications/" + std::string(65536, 'x') + ".app";
    // Most cases are one step away from a valid request. Scheme, host and key must match in case,
    // and there must be exactly one parameter, so even a trailing & is too much. Dot segments are
    // refused, not resolved. %FF and a lone %C3 don't decode to valid UTF-8, and an identifier
    // needs at least two non-empty sections.
    const std::string cases[] = {
        "harrowly-uninstall://app?id=Editor",
        "harrowly-uninstall://app?id=com..Editor",
        "harrowly-uninstall://app?id=com.example.%zz",
        "harrowly-uninstall://leftovers?id=com.example.Editor",
        "harrowly-uninstall://app?path=/Applications/A.app&id=com.example.Editor",
        "harrowly-uninstall://app?path=/Applications/A.app&",
        "harrowly-uninstall://app?path=",
        "harrowly-uninstall://app?path",
        "harrowly-uninstall://app?",
        "harrowly-uninstall://app",
        "harrowly-uninstall://app#path=/Applications/A.app",
        "HARROWLY-UNINSTALL://app?path=/Applications/A.app",
        "Harrowly-Uninstall://app?path=/Applications/A.app",
        "other-scheme://app?path=/Applications/A.app",
        "harrowly-uninstall://App?path=/Applications/A.app",
        "harrowly-uninstall://apps?path=/Applications/A.app",
        "harrowly-uninstall://app?Path=/Applications/A.app",
        "harrowly-uninstall:app?path=/Applications/A.app",
        "harrowly-uninstall:///Applications/A.app?path=/Applications/A.app",
        "harrowly-uninstall://app?path=Applications/A.app",
        "harrowly-uninstall://app?path=%2FApplications/../A.app",
        "harrowly-uninstall://app?path=/Applications/./A.app",
        "harrowly-uninstall://app?path=/",
        "harrowly-uninstall://app?path=/Applications/A.txt",
        "harrowly-uninstall://app?path=/Applications/A.app.zip",
        "harrowly-uninstall://app?path=/Applications/A%00.app",
        "harrowly-uninstall://app?path=/Applications/A%FF.app",
        "harrowly-uninstall://app?path=/Applications/A%C3.app",
        "harrowly-uninstall://app?path=" + longValue,
        "harrowly-uninstall://leftovers?path=" + longValue,
        "harrowly-uninstall://app?id=com.example." + std::string(2000, 'x'),
    };
    // The cut keeps a failure message short for the cases with very long values.
    for (const auto& text : cases)
        EXPECT_EQ(describe(parse(text)), "none") << text.substr(0, 120);
}

TEST(WayIn, WhatIsBuiltReadsBackUnchanged)
{
    // These values hold characters with a meaning in a query. The path with "100%25" has those
    // characters literally: if url() left the percent sign bare, it would read back as "100%". The
    // literal before "diteur" is split because d is a hex digit and would join the escape.
    const WayIn cases[] = {
        WayIn::app("com.example.Editor"),
        WayIn::app("com.example.\xC3\xA9"
                   "diteur"),
        WayIn::path(ItemPath("/Applications/My Editor.app")),
        WayIn::path(ItemPath("/Applications/A&B=C+D#E%\xC3\xBC.app")),
        WayIn::path(ItemPath("/Applications/100%25 ?x=1.app")),
        WayIn::trashed(ItemPath("/Users/ann/.Trash/\xE7\xB7\xA8\xE9\x9B\x86.app")),
        WayIn::trashed(ItemPath("/Volumes/Disk/.Trashes/501/A B.app")),
    };
    for (const auto& request : cases) {
        const platform::URL url = request.url();
        EXPECT_TRUE(url.string().starts_with("harrowly-uninstall://")) << url.string();
        EXPECT_EQ(describe(WayIn::parse(url)), describe(request)) << url.string();
        // Compares the requests themselves, after the line above has compared their texts, which
        // read better in a failure.
        EXPECT_EQ(WayIn::parse(url), request) << url.string();
    }
    EXPECT_EQ(WayIn::trashed(ItemPath("/Users/ann/.Trash/Editor.app")).url().string(),
              "harrowly-uninstall://leftovers?path=/Users/ann/.Trash/Editor.app");
    EXPECT_EQ(WayIn::app("com.example.Editor").url().string(), "harrowly-uninstall://app?id=com.example.Editor");
}

TEST(WayIn, TellsAnAppLyingInATrash)
{
    Roots roots;
    roots.home = ItemPath("/Users/ann");
    // The app must lie directly in the trash, not in a folder inside it. The home trash counts
    // only for this home, but .Trashes may sit at any depth. The user number is matched as text,
    // so 0501 is not 501. The extension ignores case while the folder name does not.
    const std::pair<const char*, bool> cases[] = {
        {"/Users/ann/.Trash/A.app", true},
        {"/Users/ann/.Trash/A.APP", true},
        {"/Volumes/Disk/.Trashes/501/A.app", true},
        {"/.Trashes/501/A.app", true},
        {"/Deep/Down/.Trashes/501/A.app", true},
        {"/Users/ann/.Trash/Folder/A.app", false},
        {"/Volumes/Disk/.Trashes/502/A.app", false},
        {"/Volumes/Disk/.Trashes/0501/A.app", false},
        {"/Volumes/Disk/.Trashes/501/Folder/A.app", false},
        {"/Users/ann/.Trash/A.txt", false},
        {"/Users/ann/.Trash/../A.app", false},
        {"/Users/ann/.Trash/./A.app", false},
        {"/Users/bob/.Trash/A.app", false},
        {"/Users/ann/.trash/A.app", false},
    };
    for (auto [path, trashed] : cases)
        EXPECT_EQ(WayIn::isTrashedApp(ItemPath(path), roots, 501), trashed) << path;
    EXPECT_TRUE(WayIn::isTrashedApp(ItemPath("/Volumes/D/.Trashes/0/A.app"), roots, 0));
    // This is the largest unsigned 32-bit number. Passed through a signed int it would usually be
    // written as -1 and the folder would not match.
    EXPECT_TRUE(WayIn::isTrashedApp(ItemPath("/Volumes/D/.Trashes/4294967295/A.app"), roots, 4294967295u));
}
