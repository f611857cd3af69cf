#include "Folderlens/Command.h"

#include "Folderlens/Folderlens.h"
#include "UninstallCore/roots/Roots.h"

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
    std::optional<std::vector<platform::URL>> selectedItemURLs() const override
    {
        if (!selected_)
            return std::nullopt;
        for (const auto& item : *selected_)
            if (!observed(item))
                return std::nullopt;
        return selected_;
    }
    const std::vector<platform::URL>& folders() const { return folders_; }

private:
    // Strictly below one of the observed folders, part by part: "/Applications Old/X.app" is not in
    // "/Applications".
    bool observed(const platform::URL& item) const
    {
        const auto path = item.filePath();
        if (!path)
            return false;
        for (const auto& folder : folders_) {
            const auto observed = folder.filePath();
            if (observed && path->size() > observed->size() + 1 && path->starts_with(*observed + "/"))
                return true;
        }
        return false;
    }

    std::optional<std::vector<platform::URL>> selected_;
    std::vector<platform::URL> folders_;
};

} // namespace

Command Command::run(const std::vector<std::string>& arguments, const std::string& homeFolder,
                     const std::optional<std::string>& currentFolder, const std::string& title)
{
    Command result;
    if (arguments.empty())
        return result;
    std::vector<std::string> rest = arguments;
    std::string home = homeFolder;
    std::string top = "/";
    if (rest.front() == "--roots") {
        if (rest.size() < 2 || !rest[1].starts_with('/'))
            return result;
        top = std::filesystem::path(rest[1]).lexically_normal().string();
        home = uninstall::Roots::under(uninstall::ItemPath(top)).home.string();
        rest.erase(rest.begin(), rest.begin() + 2);
        if (rest.empty())
            return result;
    }
    const std::string command = rest.front();
    rest.erase(rest.begin());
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
    const Folderlens lens(
        selection, home, title, [&](const platform::URL& url) { result.opened = url; }, top);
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
