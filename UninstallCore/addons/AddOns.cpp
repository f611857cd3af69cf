/*
 * Looks through three Library folders, one subfolder per add-on kind, and makes an add-on of each
 * child folder the reader can read; nothing is kept between calls.
 */
#include "UninstallCore/addons/AddOns.h"

namespace uninstall {

std::vector<AddOn> AddOns::scan(const Roots& roots, const FileSystem& fs, const BundleReader& reader)
{
    const ItemPath systemLibrary = roots.systemLibrary();
    std::vector<AddOn> found;
    for (const ItemPath& library : {roots.homeLibrary(), roots.localLibrary, systemLibrary}) {
        const bool systems = library == systemLibrary;
        for (const AddOn::Kind kind : allAddOnKinds) {
            for (const Node& child : fs.children(library.appending(folderOf(kind)))) {
                if (!child.isFolder())
                    continue;
                auto identity = reader.read(child.path);
                if (!identity)
                    continue;
                identity->source = AppSource::addOn;
                // The path is tested as well as the Library, so a folder under the system root is
                // marked even when another Library listed it.
                found.push_back({std::move(*identity), kind, systems || child.path.isInside(roots.system)});
            }
        }
    }
    return found;
}

} // namespace uninstall
