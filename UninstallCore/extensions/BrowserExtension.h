#pragma once

#include "UninstallCore/browsers/Browser.h"
#include "UninstallCore/browsers/BrowserExtensions.h"
#include "UninstallCore/filesystem/FileSystem.h"
#include "UninstallCore/match/Findings.h"
#include "UninstallCore/paths/ItemPath.h"
#include "UninstallCore/roots/Roots.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace uninstall {

/// One extension of one browser, merged over the profiles that hold a copy of it.
struct BrowserExtension {
    Browser browser = Browser::chrome;
    /// The identifier folder's name (Chromium family) or the ".xpi" file's name less the suffix.
    std::string id{};
    /// The identifier when no better name is found.
    std::string name{};
    /// Empty when the manifest gives none.
    std::string version{};
    /// One per profile holding a copy: the identifier folder or the ".xpi" file. Never empty for a
    /// scanned extension.
    std::vector<ItemPath> paths{};
    /// The profile folders' names, one per path.
    std::vector<std::string> profiles{};
    /// An image file inside the extension; never for Firefox.
    std::optional<ItemPath> icon{};
    /// Allocated bytes of all copies.
    std::int64_t size = 0;

    const ItemPath& path() const { return paths.front(); }
    const std::string& profile() const { return profiles.front(); }

    friend bool operator==(const BrowserExtension&, const BrowserExtension&) = default;
};

namespace BrowserExtensions {

/// Every extension the user installed in the seven browsers, read through `fs`: browsers in their
/// order, each browser's extensions by identifier. Copies in several profiles of one browser are one
/// extension; the same identifier in two browsers is two. What cannot be read is not listed.
std::vector<BrowserExtension> scan(const Roots& roots, const FileSystem& fs);

/// What removing the extension moves: each copy still there, with an identity standing for the
/// extension ("extension.<browser>.<id>").
Findings findings(const BrowserExtension& extension, const FileSystem& fs);

/// Of version folder names such as "1.9.0_0" and "1.10.0_0": the parts between "." and "_" compared
/// as whole numbers, a missing or non-numeric part as 0.
int compareVersionFolders(const std::string& a, const std::string& b);

} // namespace BrowserExtensions

} // namespace uninstall

template <>
struct std::hash<uninstall::BrowserExtension> {
    std::size_t operator()(const uninstall::BrowserExtension& extension) const noexcept;
};
