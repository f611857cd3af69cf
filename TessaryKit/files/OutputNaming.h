#pragma once

// Names for files a program makes from other files: "Scan redacted.pdf" beside "Scan.pdf", numbered
// "Scan redacted 2.pdf", "Scan redacted 3.pdf" until the name is free.

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace tessary::OutputNaming {

using Path = std::filesystem::path;
/// Whether something already has a name.
using Exists = std::function<bool(const Path&)>;

/// The first free name in `folder` (the source's own folder when none is given) made of the source's
/// stem, a space and the suffix when one is given, and the extension: "Scan redacted.pdf", then
/// "Scan redacted 2.pdf"... A name that is the source's own path, whatever the case of its letters, is
/// never chosen, even where the test calls it free.
Path beside(const Path& source, std::string_view extension, std::optional<std::string_view> suffix,
            const std::optional<Path>& folder, const Exists& exists);

/// The first free name in `folder` of `base` and the extension: "Notes.txt", "Notes 2.txt"...
Path named(std::string_view base, std::string_view extension, const Path& folder, const Exists& exists);

} // namespace tessary::OutputNaming
