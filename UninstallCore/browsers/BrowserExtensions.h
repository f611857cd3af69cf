#pragma once

#include "UninstallCore/browsers/Browser.h"
#include "UninstallCore/paths/ItemPath.h"
#include "UninstallCore/roots/Roots.h"

#include <vector>

namespace uninstall {

/// Where browser extensions live. Plain functions over values; nothing here reads the disk.
namespace BrowserExtensions {

/// One browser's profile folder for a user.
struct Base {
    Browser browser;
    ItemPath folder;
    friend bool operator==(const Base&, const Base&) = default;
};

/// The seven profile folders below the home folder's Library/Application Support, one per browser
/// in declaration order: for home /Users/x, first (chrome, .../Google/Chrome), last
/// (firefox, .../Firefox/Profiles).
std::vector<Base> bases(const Roots& roots);

/// Whether the path is exactly one extension: three parts below some base, a profile, a folder and
/// an item, where the folder is "Extensions" for the Chromium family (the item is the identifier
/// folder), and "extensions" for Firefox with an item ending in ".xpi". Letter case matters.
bool isExtensionPath(const ItemPath& path, const std::vector<Base>& bases);

} // namespace BrowserExtensions

} // namespace uninstall
