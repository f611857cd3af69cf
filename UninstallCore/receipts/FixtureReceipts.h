#pragma once

#include "UninstallCore/filesystem/FileSystem.h"
#include "UninstallCore/receipts/Receipt.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace uninstall {

/// Reads receipts from a folder laid out like the system's receipts folder, through a file system:
/// one property list "<id>.plist" per package with "PackageIdentifier", "PackageVersion" and
/// "InstallPrefixPath", and beside it the file list "<id>.files", one listed item a line. A fixture
/// Mac keeps that folder below its own root, and its receipts then list paths below that root.
struct FixtureReceipts {
    FileSystemRef fs;
    ItemPath folder;

    /// The longest file list read.
    static constexpr std::int64_t fileListLimit = 16'777'216;

    /// Every receipt of the folder, in listing order.
    std::vector<Receipt> load() const;
    /// The receipt recorded by one node of the folder; nothing when the node is not a ".plist" record
    /// with a text "PackageIdentifier".
    std::optional<Receipt> read(const Node& node) const;

    /// Whether an identifier names a file list inside the folder: a name, without "/", and neither
    /// "." nor "..". The identifier comes from the record, so it must not steer the read elsewhere.
    static bool namesListInside(std::string_view id);
};

} // namespace uninstall
