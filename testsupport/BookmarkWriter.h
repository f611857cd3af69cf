#pragma once

#include "platform/base/Bytes.h"

#include <string_view>

namespace testsupport {

/// Bookmark data (the "book" format) for an absolute path, laid out as the Mac writes it for a file:
/// one string record per path component, the array of their offsets under the path key, an array of
/// made-up file identifiers, the volume's URL, and one table of contents listing the three.
platform::Bytes bookmarkData(std::string_view path);

} // namespace testsupport
