/*
 * Tries names one by one against the caller's test and reserves none, so the path returned may be
 * taken before it is used.
 */
#include "UninstallCore/trash/TrashNames.h"

#include "platform/text/FileNames.h"

#include <string>

namespace uninstall::TrashNames {

ItemPath free(std::string_view name, const ItemPath& folder, const std::function<bool(const ItemPath&)>& taken)
{
    ItemPath candidate = folder.appending(name);
    if (!taken(candidate))
        return candidate;
    // Split from the original name once, so numbers do not pile up: after "Report 2.pdf" comes
    // "Report 3.pdf", not "Report 2 3.pdf".
    const std::string extension = platform::pathExtension(name);
    const std::string stem = platform::deletingPathExtension(name);
    // No upper bound: a Trash holds finitely many names, so a free one always comes.
    for (unsigned long long n = 2;; ++n) {
        std::string numbered = stem;
        numbered += ' ';
        numbered += std::to_string(n);
        if (!extension.empty()) {
            numbered += '.';
            numbered += extension;
        }
        candidate = folder.appending(numbered);
        if (!taken(candidate))
            return candidate;
    }
}

} // namespace uninstall::TrashNames
