/*
 * Keeps one bundle lookup for the whole process in a function-local static, built on first use,
 * which both public calls go through.
 */
#include "TessaryKit/resources/KitBundle.h"

namespace tessary {

static platform::SharedBundle& shared()
{
    static platform::SharedBundle bundle("TessaryKit_TessaryKit.bundle",
                                         reinterpret_cast<const void*>(&BundleFinder::kitBundle));
    return bundle;
}

const platform::ResourceBundle& BundleFinder::kitBundle() { return shared().get(); }

void BundleFinder::useFolder(std::string folder) { shared().useFolder(std::move(folder)); }

} // namespace tessary
