#pragma once

// Resource bundles shipped beside the code: a folder named "<Library>_<Library>.bundle" holding data
// files and string tables. A program finds each bundle once, in its own resources first, then in the
// resources of whatever holds the library's code, then beside the program.

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ResourceBundle {
public:
    explicit ResourceBundle(std::string folder) : folder_(std::move(folder)) {}

    /// A bundle at the folder when a folder is there; nothing otherwise.
    static std::optional<ResourceBundle> open(const std::string& folder);

    const std::string& folder() const { return folder_; }
    /// The path of "<name>.<extension>" inside the bundle, when that file exists.
    std::optional<std::string> path(std::string_view name, std::string_view extension) const;

private:
    std::string folder_;
};

/// The folders searched for a bundle, in order: the running program's resource folder, the resource
/// folder of the program or library holding `codeAddress`, and the program's own folder. An
/// application laid out as "X.app/Contents/MacOS/program" has its resources in "X.app/Contents/Resources";
/// a bare program keeps them in its own folder.
std::vector<std::string> bundleCandidates(const void* codeAddress);

/// The bundle a program belongs to: the ".app" folder above "Contents/MacOS", else the program's own folder.
std::string bundleFolderOf(const std::string& program);

/// The first candidate holding a bundle of that name.
std::optional<ResourceBundle> findBundle(std::string_view bundleName, const std::vector<std::string>& candidates);

/// One bundle for the whole process, found on first use; a missing bundle stops the program with
/// "unable to find bundle named <name without .bundle>". Tests point it at a folder before first use.
class SharedBundle {
public:
    SharedBundle(std::string bundleName, const void* codeAddress);

    const ResourceBundle& get();
    /// Uses this bundle folder instead of searching; effective only before the first use.
    void useFolder(std::string folder);

private:
    std::string bundleName_;
    const void* codeAddress_;
    std::once_flag once_;
    std::mutex lock_;
    std::optional<std::string> override_;
    std::optional<ResourceBundle> bundle_;
};

} // namespace platform
