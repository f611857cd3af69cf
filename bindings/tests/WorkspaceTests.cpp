// Opening an app in the background: the program its bundle names, started on its own.

#include "bindings/system/Processes.h"
#include "bindings/system/Workspace.h"

#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace uninstall;
namespace fs = std::filesystem;

namespace {

/// An app bundle in the folder whose Info.plist names `executable`; without one, no Info.plist.
ItemPath bundleNaming(const fs::path& folder, const std::string& name, const std::optional<std::string>& executable)
{
    const fs::path bundle = folder / (name + ".app");
    fs::create_directories(bundle / "Contents/MacOS");
    // An empty name still writes an Info.plist, with an empty CFBundleExecutable; that is a
    // different case from having no file at all.
    if (executable)
        std::ofstream(bundle / "Contents/Info.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
               "<key>CFBundleIdentifier</key><string>com.example.opened</string>"
               "<key>CFBundleExecutable</key><string>"
            << *executable << "</string></dict></plist>\n";
    return ItemPath(bundle.string());
}

// A file that is missing gives no lines, so a program that never wrote its record fails the count
// in the test.
std::vector<std::string> linesOf(const fs::path& file)
{
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

TEST(Workspace, OpensTheBundlesProgramOnItsOwnWithItsStreamsOnTheNullDevice)
{
    const testsupport::TempFolder temp;
    const fs::path record = temp.path() / "record";
    // The space in the name shows that the path reaches the program in one piece.
    const ItemPath app = bundleNaming(temp.path(), "My App", "My App");
    const fs::path program = fs::path(app.string()) / "Contents/MacOS/My App";
    // It notes how many arguments it has, its session and where its three streams lead, then waits as a
    // program of the bundle (a copy of sleep), so that the app is open.
    fs::copy_file("/bin/sleep", program.parent_path() / "Waiting");
    // The record is written under another name and then moved into place, so the waiting test
    // cannot read half of it. The script itself runs in /bin/sh, outside the bundle; exec replaces
    // that shell with the bundle's copy of sleep, in the same process.
    std::ofstream(program) << "#!/bin/sh\nin=$(readlink /proc/$$/fd/0); out=$(readlink /proc/$$/fd/1); "
                              "error=$(readlink /proc/$$/fd/2)\nprintf '%s\\n' $# \"$(cut -d' ' -f6 /proc/$$/stat)\" "
                              "\"$in\" \"$out\" \"$error\" > '"
                           << record.string() << ".new'\nmv '" << record.string() << ".new' '" << record.string()
                           << "'\nexec \"$(dirname \"$0\")/Waiting\" 60\n";
    fs::permissions(program, fs::perms::owner_all, fs::perm_options::add);
    ASSERT_EQ(Workspace::program(app), ItemPath(program.string()));

    ASSERT_TRUE(Workspace::openInBackground(app));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Both are needed: the record appears before exec, when the process does not yet run a program
    // from inside the bundle.
    while ((!fs::exists(record) || Processes().inside(app).empty()) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const auto lines = linesOf(record);
    // The lines are read by index below, so a wrong count has to end the test here.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "0") << "no arguments";
    EXPECT_NE(std::stol(lines[1]), static_cast<long>(::getsid(0))) << "a session of its own";
    EXPECT_EQ((std::vector<std::string>(lines.begin() + 2, lines.end())),
              (std::vector<std::string>{"/dev/null", "/dev/null", "/dev/null"}));
    // One process and not two, because the waiting program took the shell's place.
    EXPECT_EQ(Processes().inside(app).size(), 1u) << "the app is open";
    // Ends the waiting program now instead of leaving it to its 60 seconds.
    Processes().forceTerminate(app);
}

TEST(Workspace, OpensNoProgramOutsideTheBundlesMacOSFolder)
{
    const testsupport::TempFolder temp;
    // Names are meant relative to Contents/MacOS. For the path out of the bundle, the three steps
    // up lead through Contents and the bundle to the folder that holds it, where Other.app would
    // stand beside it.
    const std::pair<std::optional<std::string>, const char*> refused[] = {
        {std::nullopt, "no Info.plist"},
        {"", "an empty name"},
        {".", "the folder itself"},
        {"..", "the folder above"},
        {"../../../Other.app/Contents/MacOS/Other", "a path out of the bundle"},
        {"/bin/true", "a path elsewhere"},
    };
    // Gives each case a bundle of its own, App0, App1 and so on, so the case without an Info.plist
    // cannot pick up one written for another.
    int n = 0;
    for (const auto& [executable, what] : refused) {
        const ItemPath app = bundleNaming(temp.path(), "App" + std::to_string(n++), executable);
        EXPECT_FALSE(Workspace::program(app)) << what;
        EXPECT_FALSE(Workspace::openInBackground(app)) << what;
    }
    // A program it names that is not there does not start.
    EXPECT_FALSE(Workspace::openInBackground(bundleNaming(temp.path(), "Missing", "Missing")));
}
