#include "UninstallCore/resources/CoreBundle.h"

namespace uninstall {

static platform::SharedBundle& shared()
{
    static platform::SharedBundle bundle("UninstallCore_UninstallCore.bundle",
                                         reinterpret_cast<const void*>(&BundleFinder::coreBundle));
    return bundle;
}

const platform::ResourceBundle& BundleFinder::coreBundle() { return shared().get(); }

const platform::StringTable& BundleFinder::coreStrings()
{
    // The user's language is read once, like the tables: a text does not change language mid-run. A
    // stray entry that is no text costs only itself, not the whole table.
    static const platform::StringTable table =
        platform::StringTable::load(coreBundle(), platform::preferredLanguages(), platform::NonTextEntry::isSkipped);
    return table;
}

void BundleFinder::useFolder(std::string folder) { shared().useFolder(std::move(folder)); }

} // namespace uninstall
