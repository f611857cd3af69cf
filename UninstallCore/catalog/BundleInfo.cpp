/*
 * Looks up a bundle's identifier; the overload for a path hands its plist to the other, so an
 * unreadable plist and a missing identifier both give nothing.
 */
#include "UninstallCore/catalog/BundleInfo.h"

namespace uninstall {

std::optional<std::string> bundleIdentifier(const platform::PlistDictionary& info)
{
    const auto* id = platform::plist::string(info, "CFBundleIdentifier");
    return id ? std::optional<std::string>(*id) : std::nullopt;
}

std::optional<std::string> bundleIdentifier(const FileSystem& fs, const ItemPath& bundle)
{
    const auto info = fs.plist(bundle.appending("Contents/Info.plist"));
    return info ? bundleIdentifier(*info) : std::nullopt;
}

} // namespace uninstall
