#pragma once

// Where an item goes when it is moved to the Trash on this machine, the way the Mac's file manager
// picks it: the user's own Trash when the item lies on the home folder's volume, else a Trash of the
// user's own at the top of the item's volume.

#include "platform/base/Error.h"

#include <optional>
#include <string>

namespace platform::files {

/// The Trash folder for the item at `item` (links not followed) of the user `uid` whose home folder
/// is `home`: "<home>/.Trash" when the item lies on the home folder's volume, else
/// "<volume root>/.Trashes/<uid>", the volume root being the highest folder above the item on the
/// item's volume but never above `macTop`, the top of the machine's disk (a Mac laid out below a folder
/// keeps its volumes' Trashes inside that folder). Missing folders are made: the user's Trash with mode 0700,
/// ".Trashes" sticky and open to every user (each keeps a folder of their own in it), "<uid>" with mode 0700.
///
/// Each folder is opened without following a link, so no link leads the Trash elsewhere: a link, a
/// file or a folder of another user in the place of ".Trash" or "<uid>" fails with
/// fileWriteNoPermission. Nothing at `item` fails with fileNoSuchFile; a folder that cannot be made,
/// with the system's error.
Result<std::string> trashFolder(const std::string& item, const std::string& home, unsigned uid,
                                const std::string& macTop = "/");

/// Whether the volume that holds the item at `item` (its folder's volume) is mounted read-only;
/// nothing when that cannot be told (nothing there, no folder above it).
std::optional<bool> isOnReadOnlyVolume(const std::string& item);

} // namespace platform::files
