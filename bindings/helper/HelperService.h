#pragma once

#include "TessaryKit/testing/TestHost.h"
#include "UninstallCore/filesystem/FileSystem.h"
#include "UninstallCore/helper/HelperPolicy.h"
#include "UninstallCore/helper/HelperProtocol.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace uninstall {

/// What the privileged helper does with one request, as root: asks the policy, and when it allows,
/// stops a launchd daemon, forgets an installer receipt, moves an item into the caller's own Trash,
/// measures an item, or tells its version. Every failure is a reply; nothing is retried, and a move
/// that fails leaves the item where it was. Keeps no state, so requests may be served at once.
struct HelperService {
    /// Runs a system tool to its end and answers its exit status; -1 when it cannot start.
    using Run = std::function<std::int32_t(const std::string& executable, const std::vector<std::string>& arguments)>;
    /// The Trash folder of a user on the item's volume; nothing when there is none.
    using TrashFolder = std::function<std::optional<ItemPath>(const ItemPath& item, std::uint32_t user)>;

    HelperPolicy policy;
    FileSystemRef fs;
    Run run;
    TrashFolder trashFolder;

    /// The service the helper runs: the disk, the policy of the Mac's own folders with root-owned parents,
    /// the tool runner and the callers' Trash folders. With `testHost` set, running a tool or moving an item
    /// stops the program instead, so that no test acts on the system as root.
    static HelperService live(bool testHost = tessary::TestHost::isActive);

    /// The reply to a request from the user `caller`, as the channel vouches for it (never the request).
    HelperReply handle(const HelperRequest& request, std::uint32_t caller) const;

    /// Starts the tool with the helper's own standard streams and waits for it without a limit: its exit
    /// code, or the number of the signal that ended it; -1 when it cannot start.
    static std::int32_t runTool(const std::string& executable, const std::vector<std::string>& arguments);
    /// The user's Trash folder for the item: "<home>/.Trash" when the item lies on the volume of the user's
    /// home folder (which must exist already), else "<volume>/.Trashes/<uid>", made when missing with the
    /// user as owner and mode 0700. Each folder is made and opened below the one before without following
    /// a link; errors in making them are left to the check of the folder before anything moves.
    static std::optional<ItemPath> trashFolderFor(const ItemPath& item, std::uint32_t user, const ItemPath& home);
    /// `trashFolderFor` with the home folder of the user's account; nothing for a user without one.
    static std::optional<ItemPath> callersTrash(const ItemPath& item, std::uint32_t user);
};

} // namespace uninstall
