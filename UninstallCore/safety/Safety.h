#pragma once

#include "UninstallCore/browsers/BrowserExtensions.h"
#include "UninstallCore/paths/ItemPath.h"
#include "UninstallCore/places/LibraryPlace.h"
#include "UninstallCore/roots/Roots.h"
#include "platform/json/JSONFwd.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace uninstall {

/// The last word on whether a path may ever be moved to the Trash, whatever the finder believes of
/// it. Built once from the roots and then only read; any thread may check paths at once.
///
/// The Mac's volumes ignore letter case, so every list holds lower-cased paths (the locale-independent
/// Unicode mapping) and a check lower-cases the path it judges; only the browser-extension test sees
/// the path as given.
struct Safety {
    /// Why a path may not go, by the first rule that forbids it.
    enum class Refusal : std::uint8_t {
#define SAFETY_REFUSAL(name, text) name,
#include "UninstallCore/safety/SafetyRefusal.def"
#undef SAFETY_REFUSAL
    };

    /// One of the user's own document folders.
    struct UserFolder {
        /// Lower-cased folder name, "downloads".
        std::string name;
        /// Lower-cased path.
        ItemPath folder;
        friend bool operator==(const UserFolder&, const UserFolder&) = default;
    };

    explicit Safety(const Roots& roots);

    /// Nothing when the path may go; otherwise the refusal of the first of these that holds: a "." or
    /// ".." part; a denied folder itself; in the system; in a synced cloud folder; in another user's
    /// home; in the user's document folders (but for an installer or an app directly in Downloads or
    /// on the Desktop); not an extension folder of a browser profile, and too deep in an application
    /// folder or more than two levels below every known parent.
    std::optional<Refusal> refusalFor(const ItemPath& path) const;

    /// The folders that may never go themselves, in the case the roots give; the privileged request
    /// policy checks every request against them.
    static std::unordered_set<ItemPath> deniedList(const Roots& roots);

    /// Library folders in which leftovers lie, relative to a Library folder: the path of every
    /// `LibraryPlace`, in the places' order. Children and grandchildren of these may go.
    static const std::vector<std::string>& knownLibraryFolders();
    /// The user's own folders below the home folder.
    static constexpr std::array<std::string_view, 7> userFolders{"Desktop", "Documents", "Downloads", "Movies",
                                                                 "Music",   "Pictures",  "Public"};
    static constexpr std::string_view recentDocumentsFolder = libraryPath(LibraryPlace::recentDocuments);
    static const ItemPath& systemFolder();

    Roots roots;
    /// The roots lower-cased.
    Roots low;
    std::unordered_set<ItemPath> deniedLow;
    /// Known parents: folders whose children and grandchildren may go.
    std::unordered_set<ItemPath> parentsLow;
    /// Synced cloud folders.
    std::vector<ItemPath> syncedLow;
    std::vector<UserFolder> userLow;
    /// Folders where apps are installed.
    std::vector<ItemPath> appFoldersLow;
    /// Where browser profiles keep their extensions, in the case the roots give.
    std::vector<BrowserExtensions::Base> extensionBases;
};

std::string_view rawValue(Safety::Refusal refusal);
/// The refusal with exactly this case name; nothing for any other text.
std::optional<Safety::Refusal> refusalNamed(std::string_view raw);

void to_json(platform::JSON& json, Safety::Refusal refusal);
void from_json(const platform::JSON& json, Safety::Refusal& refusal);

} // namespace uninstall
