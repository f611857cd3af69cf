// Folderlens: the file manager's menu item "Review Its Files in Uninstall" for one app in an
// Applications folder. No file manager on this system asks it by itself; it answers as the Mac's
// extension answers Finder:
//   --folders                  the folders it is asked about, one a line
//   --menu <kind> <path>...    the title of its menu item for that menu and selection, or nothing
//   --review <path>...         opens Uninstall at the selected app, as a click on the item does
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

// The selection given on the command line, as the file manager would hand it.
class GivenSelection : public folderlens::FinderSyncController {
public:
    explicit GivenSelection(const std::vector<std::string>& paths)
    {
        for (const auto& path : paths)
            selected_.push_back(platform::URL::fileURL(std::filesystem::absolute(path).lexically_normal().string()));
    }
    void setDirectoryURLs(std::vector<platform::URL> folders) override { folders_ = std::move(folders); }
    std::optional<std::vector<platform::URL>> selectedItemURLs() const override { return selected_; }
    const std::vector<platform::URL>& folders() const { return folders_; }

private:
    std::vector<platform::URL> selected_;
    std::vector<platform::URL> folders_;
};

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

} // namespace

int main(int argc, char* argv[])
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.empty())
        return 0;
    const std::string& command = arguments.front();
    std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    std::optional<folderlens::MenuKind> kind;
    if (command == "--menu") {
        if (rest.empty())
            return 0;
        const std::string given = rest.front();
        rest.erase(rest.begin());
        if (given.size() == 1 && given[0] >= '0' && given[0] <= '3')
            kind = static_cast<folderlens::MenuKind>(given[0] - '0');
        else
            return 0;
    }
    auto selection = std::make_shared<GivenSelection>(rest);
    const folderlens::Folderlens lens(selection, platform::process::homeFolder(), menuTitle(), openURL);
    if (command == "--folders") {
        for (const auto& folder : selection->folders())
            std::printf("%s\n", folder.filePath().value_or("").c_str());
    } else if (command == "--menu") {
        if (const auto title = lens.menu(*kind))
            std::printf("%s\n", title->c_str());
    } else if (command == "--review") {
        lens.review();
    }
    return 0;
}
