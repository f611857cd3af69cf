#include "TessaryKit/files/OutputNaming.h"

#include "platform/text/FileNames.h"
#include "platform/text/Unicode.h"

#include <cstdint>
#include <string>

namespace tessary {

namespace {

using Path = OutputNaming::Path;

// The n-th name of the pattern: the base, " n" from the second on, and the extension after a "." when
// there is one.
Path candidate(std::string_view base, std::string_view extension, const Path& folder, std::int64_t n)
{
    std::string name(base);
    if (n > 1)
        name.append(" ").append(std::to_string(n));
    if (!extension.empty())
        name.append(".").append(extension);
    return folder / name;
}

Path firstFree(std::string_view base, std::string_view extension, const Path& folder,
               const std::function<bool(const Path&)>& skip)
{
    for (std::int64_t n = 1;; ++n) {
        Path name = candidate(base, extension, folder, n);
        if (!skip(name))
            return name;
    }
}

// The path as compared with another: "." and ".." taken out, letters in lower case.
std::string comparable(const Path& path) { return platform::unicode::lowercased(path.lexically_normal().string()); }

} // namespace

Path OutputNaming::beside(const Path& source, std::string_view extension, std::optional<std::string_view> suffix,
                          const std::optional<Path>& folder, const Exists& exists)
{
    std::string base = platform::deletingPathExtension(source.filename().string());
    if (suffix)
        base.append(" ").append(*suffix);
    const std::string own = comparable(source);
    return firstFree(base, extension, folder.value_or(source.parent_path()),
                     [&](const Path& name) { return comparable(name) == own || exists(name); });
}

Path OutputNaming::named(std::string_view base, std::string_view extension, const Path& folder, const Exists& exists)
{
    return firstFree(base, extension, folder, exists);
}

} // namespace tessary
