/*
 * Splits a file name at its last dot. Both public functions ask extensionDot where to cut, so they
 * agree on which names have an extension.
 */
#include "platform/text/FileNames.h"

namespace platform {

static std::string_view::size_type extensionDot(std::string_view name)
{
    const auto dot = name.rfind('.');
    // No earlier dot is tried: "a.b." has no extension.
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size())
        return std::string_view::npos;
    return dot;
}

std::string pathExtension(std::string_view name)
{
    const auto dot = extensionDot(name);
    return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot + 1));
}

std::string deletingPathExtension(std::string_view name)
{
    const auto dot = extensionDot(name);
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

} // namespace platform
