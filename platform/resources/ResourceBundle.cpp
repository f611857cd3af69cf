/*
 * Finds the folder of a resource bundle on disk and the files inside it. Paths of the running
 * program and of the library holding a code address are turned into candidate folders, which
 * findBundle tries in order. SharedBundle wraps that search so that it runs once per object, with
 * an override folder that has to be set before the first get.
 */
#include "platform/resources/ResourceBundle.h"

#include "platform/base/Fatal.h"
#include "platform/system/ProcessInfo.h"

#include <dlfcn.h>
#include <sys/stat.h>

namespace platform {

namespace {

bool isFolder(const std::string& path)
{
    struct stat info {};
    // stat follows symbolic links, so a link to a folder counts as a folder; a path that cannot be
    // examined counts as none.
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isFile(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string folderOf(const std::string& file)
{
    const auto slash = file.rfind('/');
    if (slash == std::string::npos)
        return {};
    // A file directly under the root, such as "/tool", gives "/" and not an empty text, which
    // would mean that no folder is known.
    return slash == 0 ? "/" : file.substr(0, slash);
}

// The bundle a binary belongs to: the ".app" two levels above "Contents/MacOS", else its own folder.
std::string bundleOf(const std::string& binary)
{
    const std::string folder = folderOf(binary);
    // Only the ending is compared: "/a/X.app/Contents/MacOS" loses its last 15 characters and
    // leaves "/a/X.app".
    if (folder.ends_with("/Contents/MacOS"))
        return folder.substr(0, folder.size() - std::string_view("/Contents/MacOS").size());
    return folder;
}

std::string joined(std::string_view folder, std::string_view name)
{
    std::string path;
    path.reserve(folder.size() + 1 + name.size());
    path.append(folder).append(1, '/').append(name);
    return path;
}

std::string resourcesOf(const std::string& bundle)
{
    // A bundle without this subfolder, such as the plain folder of a bare program, serves as its
    // own resource folder.
    std::string resources = joined(bundle, "Contents/Resources");
    return isFolder(resources) ? resources : bundle;
}

} // namespace

std::optional<ResourceBundle> ResourceBundle::open(const std::string& folder)
{
    if (!isFolder(folder))
        return std::nullopt;
    return ResourceBundle(folder);
}

std::optional<std::string> ResourceBundle::path(std::string_view name, std::string_view extension) const
{
    // The name may itself hold a subfolder, as "de.lproj/Localizable" does.
    std::string file = joined(folder_, name);
    if (!extension.empty())
        file.append(1, '.').append(extension);
    if (!isFile(file))
        return std::nullopt;
    return file;
}

std::string bundleFolderOf(const std::string& program) { return bundleOf(program); }

std::vector<std::string> bundleCandidates(const void* codeAddress)
{
    std::vector<std::string> candidates;
    const std::string program = process::executablePath();
    if (!program.empty())
        candidates.push_back(resourcesOf(bundleOf(program)));
    Dl_info info{};
    // A relative library path is passed over, since it would be resolved against whatever the
    // current folder is now.
    if (codeAddress && ::dladdr(codeAddress, &info) != 0 && info.dli_fname && info.dli_fname[0] == '/')
        candidates.push_back(resourcesOf(bundleOf(info.dli_fname)));
    // For a bare program this can repeat the first candidate; the repeat costs one more look and
    // changes no result.
    if (!program.empty())
        candidates.push_back(bundleOf(program));
    return candidates;
}

std::optional<ResourceBundle> findBundle(std::string_view bundleName, const std::vector<std::string>& candidates)
{
    for (const auto& folder : candidates) {
        if (folder.empty())
            continue;
        if (auto bundle = ResourceBundle::open(joined(folder, bundleName)))
            return bundle;
    }
    return std::nullopt;
}

SharedBundle::SharedBundle(std::string bundleName, const void* codeAddress)
    : bundleName_(std::move(bundleName)), codeAddress_(codeAddress)
{
}

void SharedBundle::useFolder(std::string folder)
{
    // Taking the lock keeps this write from colliding with the copy that get makes on another
    // thread.
    std::lock_guard guard(lock_);
    override_ = std::move(folder);
}

const ResourceBundle& SharedBundle::get()
{
    // Threads that arrive during the first search wait for it to finish, and later calls return
    // the same bundle without searching. The override is copied in a scope of its own so that the
    // lock is not held while the disk is searched.
    std::call_once(once_, [this] {
        std::optional<std::string> chosen;
        {
            std::lock_guard guard(lock_);
            chosen = override_;
        }
        // An override replaces the search entirely: if its folder is absent, the candidates are
        // not tried.
        bundle_ = chosen ? ResourceBundle::open(*chosen) : findBundle(bundleName_, bundleCandidates(codeAddress_));
        if (!bundle_) {
            std::string name = bundleName_;
            if (name.ends_with(".bundle"))
                name.resize(name.size() - std::string_view(".bundle").size());
            fatal(std::string("unable to find bundle named ").append(name));
        }
    });
    return *bundle_;
}

} // namespace platform
