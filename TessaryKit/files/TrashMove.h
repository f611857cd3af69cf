#pragma once

// Moving one file or folder to the Trash, and out again without ever overwriting anything: back to
// where it was, or into a folder under a name that is still free there.

#include "platform/base/Error.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <variant>

namespace tessary::TrashMove {

using Path = std::filesystem::path;

/// Why a move in or out of the Trash did not happen. Nothing moved.
struct Failure {
    enum class Kind {
        failed,      ///< the rename failed; `errorNumber` says why
        noTrash,     ///< the item's volume cannot take it to a Trash
        otherVolume, ///< the item and the target lie on different volumes
        occupied,    ///< something is at the target already
    };
    Kind kind = Kind::failed;
    /// The system's error number of a failed rename; 0 for every other kind.
    int errorNumber = 0;

    static Failure failed(int number) { return {Kind::failed, number}; }
    static Failure noTrash() { return {Kind::noTrash, 0}; }
    static Failure otherVolume() { return {Kind::otherVolume, 0}; }
    static Failure occupied() { return {Kind::occupied, 0}; }

    friend bool operator==(const Failure&, const Failure&) = default;
};

/// A failure of the move itself, or the system's error of a step on the way (making folders, the
/// system's own move to the Trash), passed on as the system gave it.
using Error = std::variant<Failure, platform::FileError>;

/// Where items go to the Trash: the user's home and id, whose Trash folders they are, and how to tell
/// whether a volume is read-only.
struct Context {
    Path home;
    std::uint32_t user = 0;
    /// Whether the volume of the folder that holds an item is read-only; nothing when that cannot be
    /// told.
    std::function<std::optional<bool>(const Path&)> volumeIsReadOnly;

    /// The running user's: the home folder of $HOME, the process's user, the volume's own flag.
    static Context live();
};

/// Whether something is at the path, a final link not followed: a dangling link counts.
bool exists(const Path& url);

/// Whether the item (a link not followed) and the folder (a link followed) can both be read and lie
/// on one volume.
bool sameVolume(const Path& item, const Path& folder);

/// Whether the item's volume can take it to a Trash: the volume of its folder is known not to be
/// read-only, and its Trash folder is there or could be made.
bool canTrash(const Path& url, const Context& context = Context::live());

/// Moves the item into its volume's Trash under a name free there; where it landed. `noTrash` when
/// the volume cannot take it (nothing is moved), or the system's error of the move.
platform::Result<Path, Error> trash(const Path& url, const Context& context = Context::live());

/// Moves the item back to its former path, making the folders above that path first. `occupied`
/// when anything is there, a dangling link included, before anything is made or moved.
platform::Result<void, Error> restore(const Path& item, const Path& former);

/// Moves the item into the folder under a free name (`freeName`); where it now lies. `otherVolume`
/// before anything is touched when the two lie on different volumes. No second name is tried when
/// the rename fails.
platform::Result<Path, Failure> moveInto(const Path& item, const Path& folder);

/// The first name for `name` in the folder that `exists` says is free: the name itself, then its stem,
/// a space and 2, 3... before its extension ("Report 2.pdf", "Archive.tar 2.gz", "Notes 2"). Only
/// computes; nothing is made or moved.
Path freeName(std::string_view name, const Path& folder, const std::function<bool(const Path&)>& exists);

/// The one move of `restore` and `moveInto`, which never replaces anything: `occupied` when something
/// is at `to`, `otherVolume` across volumes, else `failed` with the system's error number.
platform::Result<void, Failure> rename(const Path& from, const Path& to);

} // namespace tessary::TrashMove
