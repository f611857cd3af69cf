#pragma once

#include <string>
#include <string_view>

namespace platform {

/// The file-name extension rule of the Mac: the text after the last "." of a name, unless that "."
/// begins the name or ends it. "archive.tar.gz" has "gz"; ".hidden", "README" and "a." have none.
std::string pathExtension(std::string_view name);

/// The name without its extension and the "." before it; a name without an extension is unchanged.
std::string deletingPathExtension(std::string_view name);

} // namespace platform
