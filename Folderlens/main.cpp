// Folderlens: the file manager's menu item "Review Its Files in Uninstall" for one app in an
// Applications folder. It answers as the Mac's extension answers Finder, by the command lines
// `folderlens::Command` reads, which the items Uninstall installs in the file managers' menus run.
#include "Folderlens/Command.h"
#include "Folderlens/Folderlens.h"
#include "platform/resources/ResourceBundle.h"
#include "platform/resources/StringTable.h"
#include "platform/system/DetachedStart.h"
#include "platform/system/ProcessInfo.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string menuTitle()
{
    static const int here = 0;
    const auto bundle = platform::findBundle("Folderlens_Folderlens.bundle", platform::bundleCandidates(&here));
    if (!bundle)
        return folderlens::Folderlens::commandEnglish;
    const auto table = platform::StringTable::load(*bundle, platform::preferredLanguages());
    return table.text(folderlens::Folderlens::commandKey, folderlens::Folderlens::commandEnglish);
}

// The desktop's opener, found on the search path; a failure is ignored, as on the Mac.
void openURL(const platform::URL& url)
{
    const char* path = std::getenv("PATH");
    if (const auto opener = platform::process::findExecutable("xdg-open", path ? path : ""))
        (void)platform::process::startDetached(*opener, {url.string()});
}

// Nothing when the current folder is gone.
std::optional<std::string> currentFolder()
{
    std::error_code error;
    auto folder = std::filesystem::current_path(error);
    if (error)
        return std::nullopt;
    return folder.string();
}

} // namespace

int main(int argc, char* argv[])
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const std::string program = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "Folderlens";
    const auto command =
        folderlens::Command::run(arguments, platform::process::homeFolder(), currentFolder(), menuTitle());
    if (command.error)
        std::fprintf(stderr, "%s: %s\n%s", program.c_str(), command.error->c_str(),
                     folderlens::Command::usage(program).c_str());
    else if (command.help)
        std::fputs(folderlens::Command::usage(program).c_str(), stdout);
    std::fputs(command.printed.c_str(), stdout);
    if (command.opened)
        openURL(*command.opened);
    return command.status;
}
