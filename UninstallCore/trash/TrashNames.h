#pragma once

#include "UninstallCore/paths/ItemPath.h"

#include <functional>
#include <string_view>

namespace uninstall::TrashNames {

/// The first free path for an item named `name` in a Trash folder: the name itself, else the name's
/// stem, a space and 2, 3, 4... before its extension ("Report.pdf" gives "Report 2.pdf",
/// "archive.tar.gz" gives "archive.tar 2.gz", "README" gives "README 2"). `taken` answers whether a
/// candidate is in use; it is asked once per candidate, in order, until one is free.
ItemPath free(std::string_view name, const ItemPath& folder, const std::function<bool(const ItemPath&)>& taken);

} // namespace uninstall::TrashNames
