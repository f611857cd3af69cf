#include "UninstallCore/resources/CoreBundle.h"

namespace uninstall {

static platform::SharedBundle& shared()
{
    static platform::SharedBundle bundle("UninstallCore_UninstallCore.bundle",
                                         reinterpret_cast<const void*>(&BundleFinder::coreBundle));
    return bundle;
}

const platform::ResourceBundle& BundleFinder::coreBundle()
{
    return shared().get();
}

void BundleFinder::useFolder(std::string folder)
{
    shared().useFolder(std::move(folder));
}

} // namespace uninstall
