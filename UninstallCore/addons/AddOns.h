#pragma once

#include "UninstallCore/addons/AddOn.h"
#include "UninstallCore/catalog/BundleReader.h"
#include "UninstallCore/filesystem/FileSystem.h"
#include "UninstallCore/roots/Roots.h"

#include <vector>

namespace uninstall::AddOns {

/// The plug-in bundles in the plug-in folders of the user's, the local and the system's Library, in
/// that order, then by kind, then in listing order. Every folder directly in a plug-in folder that the
/// reader reads counts, whatever its name; links and files do not. Those below the system folder are
/// view only. The same plug-in in two Library folders is two add-ons. Reads at most 45 folders.
std::vector<AddOn> scan(const Roots& roots, const FileSystem& fs, const BundleReader& reader);

} // namespace uninstall::AddOns
