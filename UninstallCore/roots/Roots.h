#pragma once

#include "UninstallCore/paths/ItemPath.h"
#include "platform/json/JSONFwd.h"

#include <string>
#include <string_view>
#include <vector>

namespace uninstall {

/// The Mac's well-known folders as one value: the real ones of this Mac and user, or the same layout
/// below a base folder for fixtures, so every finder and rule runs unchanged on a fake disk.
struct Roots {
    ItemPath home;
    ItemPath localLibrary;
    ItemPath system;
    std::vector<ItemPath> applications;
    std::vector<ItemPath> systemApplications;
    ItemPath receipts;
    std::vector<ItemPath> temporary;
    std::vector<ItemPath> binaries;
    std::vector<ItemPath> volumes;
    ItemPath users;

    /// The live folders for a home folder, a temporary folder (a last part "T" also gives the "C"
    /// folder beside it) and the mounted volumes.
    static Roots live(std::string_view home, std::string_view temporary, const std::vector<std::string>& volumes);
    /// The fixture layout below a base folder.
    static Roots under(const ItemPath& base);

    /// Application folders, system application folders, then each volume's "Applications".
    std::vector<ItemPath> appFolders() const;
    /// The user's Library, then the local Library.
    std::vector<ItemPath> libraries() const;
    ItemPath homeLibrary() const { return libraryIn(home); }
    ItemPath systemLibrary() const { return libraryIn(system); }
    /// The Library folder of a home folder, the system folder or the top of a volume.
    static ItemPath libraryIn(const ItemPath& folder) { return folder.appending("Library"); }
    ItemPath trash() const { return home.appending(".Trash"); }
    /// Every path lower-cased (locale-independent) and normalised again, lists in order.
    Roots lowercased() const;

    friend bool operator==(const Roots&, const Roots&) = default;
};

void to_json(platform::JSON& json, const Roots& roots);
void from_json(const platform::JSON& json, Roots& roots);

} // namespace uninstall
