/*
 * Answers from a command line what the Finder extension would answer Finder. The arguments are
 * checked first; the paths among them then become a selection, which a Folderlens object reads
 * through the same controller interface it uses for the file manager. Printed text, the URL to
 * open, an error and the exit status are all gathered in the returned Command, so nothing is
 * printed or opened here.
 */
#include "Folderlens/Command.h"

#include "Folderlens/Folderlens.h"
#include "UninstallCore/roots/Roots.h"

#include <algorithm>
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
            // One unusable path, empty or relative with no current folder to complete it, voids
            // the whole selection: selected_ stays without a value.
            if (path.empty() || (!path.starts_with('/') && !currentFolder))
                return;
            const std::filesystem::path given(path);
            // With the current folder "/Applications", "./X.app" becomes "/Applications/X.app".
            // This works on the text alone, so the item need not exist and links are not followed.
            const auto absolute = given.is_absolute() ? given : std::filesystem::path(*currentFolder) / given;
            selected.push_back(platform::URL::fileURL(absolute.lexically_normal().string()));
        }
        selected_ = std::move(selected);
    }
    void setDirectoryURLs(std::vector<platform::URL> folders) override { folders_ = std::move(folders); }
    // All or nothing: a single item outside the observed folders hides the entire selection. An
    // empty selection passes and comes back as an empty list.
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
            // The added slash makes the match end at a whole part, and the length demands
            // something after it. For "/Applications", 13 characters, a path needs at least 15:
            // "/Applications/" is refused, "/Applications/X.app" passes.
            if (observed && path->size() > observed->size() + 1 && path->starts_with(*observed + "/"))
                return true;
        }
        return false;
    }

    // No value means that the given paths could not be used, which differs from an empty list,
    // where none were given.
    std::optional<std::vector<platform::URL>> selected_;
    std::vector<platform::URL> folders_;
};

} // namespace

// Arguments are taken off the front one step at a time: --roots with its folder, the command, the
// menu kind; what remains are paths. Status 2 marks a mistake in the arguments, 1 a menu that has
// nothing to show.
Command Command::run(const std::vector<std::string>& arguments, const std::string& homeFolder,
                     const std::optional<std::string>& currentFolder, const std::string& title)
{
    Command result;
    const auto mistake = [&](std::string why) {
        result.error = std::move(why);
        result.status = 2;
        return result;
    };
    std::vector<std::string> rest = arguments;
    std::string home = homeFolder;
    std::string top = "/";
    // Recognised only in front of the command. Further back it runs into the check that refuses
    // words starting with "--" among the paths.
    if (!rest.empty() && rest.front() == "--roots") {
        if (rest.size() < 2 || !rest[1].starts_with('/'))
            return mistake("--roots wants an absolute <folder>");
        top = std::filesystem::path(rest[1]).lexically_normal().string();
        // The home folder passed in is replaced too, so that home and top both belong to the
        // laid-out Mac.
        home = uninstall::Roots::under(uninstall::ItemPath(top)).home.string();
        rest.erase(rest.begin(), rest.begin() + 2);
    }
    if (rest.empty())
        return mistake("a command is wanted");
    const std::string command = rest.front();
    rest.erase(rest.begin());
    if (command == "--help") {
        result.help = true;
        return result;
    }
    if (command != "--folders" && command != "--menu" && command != "--review")
        return mistake(command.starts_with('-') ? "unknown switch " + command : "unknown command " + command);
    auto kind = MenuKind::itemsMenu;
    if (command == "--menu") {
        // The length is tested before the character is read, and "10" or "-1" fail it. Only '0' to
        // '3' reach the cast below, where '2' becomes 2.
        if (rest.empty() || rest.front().size() != 1 || rest.front()[0] < '0' || rest.front()[0] > '3')
            return mistake("--menu wants a <kind> from 0 to 3");
        kind = static_cast<MenuKind>(rest.front()[0] - '0');
        rest.erase(rest.begin());
    }
    // A single leading dash is allowed in a path. An item really named "--x" can still be given as
    // "./--x".
    if (const auto switchGiven = std::ranges::find_if(rest, [](const auto& path) { return path.starts_with("--"); });
        switchGiven != rest.end())
        return mistake("only paths follow the command, not " + *switchGiven);
    auto selection = std::make_shared<GivenSelection>(rest, currentFolder);
    // Opening only records the URL in the result. The callback holds result by reference, which is
    // fine as long as lens does not outlive this call.
    const Folderlens lens(
        selection, home, title, [&](const platform::URL& url) { result.opened = url; }, top);
    if (command == "--folders") {
        // The folders were set on the selection while lens was constructed, so this loop has to
        // come after it.
        for (const auto& folder : selection->folders())
            result.printed += folder.filePath().value_or("") + "\n";
    } else if (command == "--menu") {
        if (const auto shown = lens.menu(kind))
            result.printed = *shown + "\n";
        // A shown menu always ends in a line break, so printed is empty only when there was no
        // menu.
        result.status = result.printed.empty() ? 1 : 0;
    } else {
        lens.review();
    }
    return result;
}

// The switches, kinds and exit status described here repeat what run accepts and returns, so a
// change there needs one here.
std::string Command::usage(std::string_view program)
{
    const std::string name(program);
    return "Usage: " + name + " [--roots <folder>] --folders | --menu <kind> <path>... | --review <path>...\n" +
           "Answers a file manager as the Finder extension answers Finder, for apps in Applications folders.\n"
           "  --roots <folder>           the Mac laid out in that folder instead of this computer\n"
           "  --folders                  prints the folders it is asked about, one a line\n"
           "  --menu <kind> <path>...    prints the title of its menu item for that menu (0 the items', 1 a "
           "folder's,\n"
           "                             2 the sidebar's, 3 the toolbar's) and the selected paths, or ends in 1\n"
           "  --review <path>...         opens Uninstall at the selected app\n"
           "  --help                     prints this and ends\n";
}

} // namespace folderlens
