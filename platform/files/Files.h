#pragma once

// Whole-file reads and safe writes on the real disk, for the stores a program keeps of its own.
// Failures come back as file errors shaped like the Mac's Cocoa errors, so that a caller can tell
// "nothing there" from "there but not readable" by code.

#include "platform/base/Bytes.h"
#include "platform/base/Error.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace platform::files {

/// The whole content of a regular file. fileReadNoSuchFile when nothing is there (a dangling link
/// included), fileReadNoPermission when it may not be read, fileReadUnknown for anything else (a folder,
/// a named pipe or a device in its place, an I/O error). Never waits for a writer.
Result<Bytes> read(const std::string& path);

/// Creates the folder with every missing folder above it; an existing folder is no error, a file in
/// the way is.
Result<void> createFolders(const std::string& path);

/// Replaces the file's content so that a reader sees either the whole old file or the whole new one:
/// the bytes go to a new file beside it, are flushed to the disk, and that file is renamed over the
/// target. On failure the target is untouched and the new file is gone. The folder must exist. New
/// files that an earlier write of the same target left when it was killed are removed first. A file
/// replaced gives the new one its mode, and its owner and group where this process may set them.
Result<void> writeAtomically(const std::string& path, const Bytes& data);

/// Renames an item to a path that must be free; fileWriteFileExists when something is there already.
/// Both paths lie on one volume.
Result<void> moveWithoutReplacing(const std::string& from, const std::string& to);

/// Swaps two items in one step, so that each path holds one of them at every moment, even across a
/// kill: both must exist and lie on one volume. The error names the first path unless the second
/// is the one missing.
Result<void> exchange(const std::string& first, const std::string& second);

/// The error of a write, a move or a folder creation that failed with the system's error number, for
/// the item at the path: fileWriteFileExists, fileWriteNoPermission, fileWriteOutOfSpace...
FileError writeError(int code, const std::string& path);

/// Opens a file read-only and closes it again at once, reading nothing: 0 for a regular file, the error
/// number of the open, EISDIR for a folder and EINVAL for any other item (a pipe, a device, a socket).
/// Never waits: a named pipe or a device in the file's place opens without a peer.
int openAndClose(const std::string& path);

/// The first bytes of a regular file and its whole size.
struct FileHead {
    Bytes bytes;
    std::uint64_t size = 0;
};
/// At most `limit` bytes from the start of the regular file at `path`, read through one descriptor that
/// the open neither follows a link for nor waits on (a named pipe or a device is refused, never read).
/// Nothing when the path holds anything but a regular file or cannot be read.
std::optional<FileHead> readHead(const std::string& path, std::size_t limit);
/// The device number of the volume that holds an item, the item's own when `followLink` is false and
/// it is a link; nothing when the item cannot be read.
std::optional<std::uint64_t> device(const std::string& path, bool followLink);

/// A new folder for this user alone (0700) inside `folder`, its name `prefix` and six random
/// characters; the folder must exist.
Result<std::string> makeUniqueFolder(const std::string& folder, const std::string& prefix);

} // namespace platform::files
