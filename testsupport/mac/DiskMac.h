#pragma once

#include "UninstallCore/filesystem/MemoryFileSystem.h"
#include "UninstallCore/roots/Roots.h"
#include "testsupport/mac/FixtureMac.h"

#include <filesystem>

namespace testsupport {

/// Lays a Mac built in memory on the real disk below a folder, as the tree below its base: folders,
/// files with their bytes, links, the permission bits and the modification date of each item. A link
/// whose target lies inside the base points to the same place below the folder; any other keeps its
/// target. Folders are written before what they hold and get their modes and dates last, so a folder
/// without write permission is still filled. Fails the test on any error of the disk.
class DiskMac {
public:
    /// Everything of `fs` below `base`, laid below `onto`; gives the Mac's folders there.
    static uninstall::Roots write(const uninstall::MemoryFileSystem& fs, const uninstall::ItemPath& base,
                                  const std::filesystem::path& onto);
    /// A fixture Mac laid below `onto`.
    static uninstall::Roots write(const FixtureMac& mac, const std::filesystem::path& onto);

    /// The path below `onto` of a path of the Mac in memory.
    static uninstall::ItemPath onDisk(const uninstall::ItemPath& path, const uninstall::ItemPath& base,
                                      const std::filesystem::path& onto);
};

} // namespace testsupport
