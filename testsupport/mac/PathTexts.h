#pragma once

#include "UninstallCore/paths/ItemPath.h"

#include <string>
#include <vector>

namespace testsupport {

/// The texts of paths, in order: what a test compares a list of paths against.
inline std::vector<std::string> texts(const std::vector<uninstall::ItemPath>& paths)
{
    std::vector<std::string> result;
    result.reserve(paths.size());
    for (const auto& path : paths)
        result.push_back(path.string());
    return result;
}

} // namespace testsupport
