#include "Folderlens/Command.h"

#include "Folderlens/Folderlens.h"

#include <filesystem>

namespace folderlens {

namespace {

// The selection given on the command line, as the file manager would hand it.
class GivenSelection : public FinderSyncController {
public:
    GivenSelection(const std::vector<std::string>& paths, const std::optional<std::string>& currentFolder)
    {
        std::vector<platform::URL> selected;
        for (const auto& path : paths) {
            if (path.empty() || (!path.starts_with('/') && !currentFolder))
                return;
            const std::filesystem::path given(path);
            const auto absolute = given.is_absolute() ? given : std::filesystem::path(*currentFolder) / given;
            selected.push_back(platform::URL::fileURL(absolute.lexically_normal().string()));
        }
        selected_ = std::move(selected);
    }
    void setDirectoryURLs(std::vector<platform::URL> folders) override { folders_ = std::move(folders); }
    std::optional<std::vector<platform::URL>> selectedItemURLs() const override { return selected_; }
    const std::vector<platform::URL>& folders() const { return folders_; }

private:
    std::optional<std::vector<platform::URL>> selected_;
    std::vector<platform::URL> folders_;
};

} // namespace

Command Command::run(const std::vector<std::string>& arguments, const std::string& home,
                     const std::optional<std::string>& currentFolder, const std::string& title)
{
    Command result;
    if (arguments.empty())
        return result;
    const std::string& command = arguments.front();
    std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    auto kind = MenuKind::itemsMenu;
    if (command == "--menu") {
        if (rest.empty())
            return result;
        const std::string given = rest.front();
        rest.erase(rest.begin());
        if (given.size() != 1 || given[0] < '0' || given[0] > '3')
            return result;
        kind = static_cast<MenuKind>(given[0] - '0');
    }
    auto selection = std::make_shared<GivenSelection>(rest, currentFolder);
    const Folderlens lens(selection, home, title, [&](const platform::URL& url) { result.opened = url; });
    if (command == "--folders") {
        for (const auto& folder : selection->folders())
            result.printed += folder.filePath().value_or("") + "\n";
    } else if (command == "--menu") {
        if (const auto shown = lens.menu(kind))
            result.printed = *shown + "\n";
    } else if (command == "--review") {
        lens.review();
    }
    return result;
}

} // namespace folderlens
