#include "UninstallCore/finder/Listings.h"

namespace uninstall {

Listings::Listings(FileSystemRef base) : ForwardingFileSystem(std::move(base)) { }

std::vector<Node> Listings::children(const ItemPath& path) const
{
    return kids_.answer(path, [&] { return base().children(path); });
}

} // namespace uninstall
