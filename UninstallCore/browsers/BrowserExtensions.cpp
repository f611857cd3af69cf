#include "UninstallCore/browsers/BrowserExtensions.h"

#include "UninstallCore/places/LibraryPlace.h"

#include <optional>

namespace uninstall::BrowserExtensions {

std::vector<Base> bases(const Roots& roots)
{
    const ItemPath support = placeIn(roots.homeLibrary(), LibraryPlace::applicationSupport);
    std::vector<Base> result;
    result.reserve(allBrowsers.size());
    for (Browser browser : allBrowsers)
        result.push_back({browser, support.appending(profileFolder(browser))});
    return result;
}

bool isExtensionPath(const ItemPath& path, const std::vector<Base>& bases)
{
    // The safety rules ask this of every item of a removal: a comparison of the texts' beginnings rules
    // out most paths before any count of their parts.
    std::optional<int> depth;
    for (const auto& base : bases) {
        if (!path.isInside(base.folder))
            continue;
        if (!depth)
            depth = path.depth();
        if (*depth != base.folder.depth() + 3)
            continue;
        const auto below = path.partsBelow(base.folder);
        if (!below)
            continue;
        const std::string& folder = (*below)[1];
        const std::string& item = (*below)[2];
        if (isChromiumFamily(base.browser) ? folder == "Extensions" : folder == "extensions" && item.ends_with(".xpi"))
            return true;
    }
    return false;
}

} // namespace uninstall::BrowserExtensions
