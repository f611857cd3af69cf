#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace uninstall::views {

/// The file managers whose context menus take Folderlens's item, each present where its program is on
/// the search path.
enum class FileManager { nautilus, nemo, dolphin, thunar };

inline constexpr std::array<FileManager, 4> fileManagers = {FileManager::nautilus, FileManager::nemo,
                                                            FileManager::dolphin, FileManager::thunar};

/// What every item runs: Folderlens, on the Mac laid out in the folder `roots` when one is given,
/// shown under `title` and named by `id`, the extension's bundle identifier.
struct LensItem {
    std::filesystem::path program;
    std::optional<std::string> roots;
    std::string title;
    std::string id;

    friend bool operator==(const LensItem&, const LensItem&) = default;
};

/// The user's folders the items go into: "$XDG_DATA_HOME" and "$XDG_CONFIG_HOME" when absolute,
/// else their defaults below the home folder.
struct UserFolders {
    std::filesystem::path data;
    std::filesystem::path config;

    static UserFolders of(const std::optional<std::string>& dataHome, const std::optional<std::string>& configHome,
                          const std::string& home);
};

/// The program whose presence on the search path says the manager is installed.
std::string_view managerProgram(FileManager manager);

/// The file that holds the manager's item: a script of Nautilus's, an action of Nemo's, a service menu
/// of Dolphin's (KF5 and KF6 read the same folder) or Thunar's custom actions.
std::filesystem::path itemFile(FileManager manager, const LensItem& lens, const UserFolders& folders);

/// Whether the manager runs the file itself (Nautilus's scripts) or reads it only when it may run
/// (Dolphin's service menus in the user's folder), so that it must be executable.
bool itemIsExecutable(FileManager manager);

/// Whether the manager's file can hold the item so that it reads back as the command it is: a shell
/// script carries any path, the key files and Thunar's XML only what `carriesInDesktopFiles`.
bool itemCarries(FileManager manager, const LensItem& lens);

/// The text the item's file should hold, given what it holds now (nothing when it is absent); nothing
/// when it need not change, when the file cannot carry the item (`itemCarries`), or for Thunar when the
/// present file is not a list of actions it can read, which is left as it is. Thunar's file keeps the
/// user's other actions; ours is the one with its id.
std::optional<std::string> itemText(FileManager manager, const LensItem& lens,
                                    const std::optional<std::string>& current);

/// Whether the item's file as it is now holds an item of ours, whatever program and Mac it names, so
/// that taking the items away leaves another program's file of the same name alone: a Nautilus script
/// by its comment, Nemo's and Dolphin's files by their names, Thunar's file never (its action goes).
bool isOurItemFile(FileManager manager, const LensItem& lens, const std::string& current);

/// Thunar's custom actions without the action of id `id` (every one of that id); nothing when there is
/// none, or when the file is not a list of actions it can read, which is left as it is.
std::optional<std::string> thunarActionsWithout(const std::string& current, std::string_view id);

/// Why Thunar's file as it is now cannot take or give up the action of id `id` (a file that is not
/// UTF-8, not well-formed XML, or no list of actions; an action of that id inside an entity the file
/// declares), in words for the log that follow "which"; nothing when it can.
std::optional<std::string> thunarFileFault(const std::string& current, std::string_view id);

/// Whether Thunar's file, as `thunarActionsWithout` left it, is the one this program made when the user
/// had none, holding nothing more: the file goes with our action.
bool isOurEmptyThunarFile(const std::string& text);

/// One word of a POSIX shell command line and of GLib's, which reads the same quotes: single-quoted
/// unless it holds only characters no shell reads specially.
std::string shellWord(std::string_view word);

/// The texts of each item.
std::string nautilusScript(const LensItem& lens);
std::string nemoAction(const LensItem& lens);
std::string dolphinServiceMenu(const LensItem& lens);
/// Thunar's custom actions with ours in them (see `itemText`), the user's file changed only where ours
/// goes: in the place of ours, else last in the list. A file made for ours alone carries a mark that
/// tells it from a file of the user's (`isOurEmptyThunarFile`).
std::optional<std::string> thunarActions(const std::optional<std::string>& current, const LensItem& lens);

} // namespace uninstall::views
