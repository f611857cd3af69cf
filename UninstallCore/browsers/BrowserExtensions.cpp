#include "UninstallCore/browsers/BrowserExtensions.h"

#include "UninstallCore/places/LibraryPlace.h"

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
    const int depth = path.depth();
    for (const auto& base : bases) {
        if (depth != base.folder.depth() + 3)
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
