/*
 * Builds the application's context and remembers the latest one for callers that were not handed
 * it. Making a context resolves the home folder, derives the store folders and the settings store
 * from it, and publishes the result under a lock. Only a weak reference is kept, so the owners of
 * the context decide how long it lives. Version and build texts are separate from this and come
 * from the information dictionary.
 */
#include "TessaryUI/AppContext/AppContext.h"

#include "TessaryKit/defaults/FileDefaults.h"
#include "TessaryKit/testing/TestHost.h"
#include "platform/resources/MainBundle.h"
#include "platform/system/ProcessInfo.h"

#include <mutex>

namespace tessary::ui {

namespace {

// Never destroyed: the thread that opens URLs may still ask for the current context while the
// process exits.
struct Current {
    std::mutex lock;
    std::weak_ptr<AppContext> context;
};

// A function-local static is initialized once even when several threads arrive together.
Current& lastMade()
{
    static Current* const shared = new Current;
    return *shared;
}

std::shared_ptr<Defaults> defaultsFor(const std::string& bundleId, const StoreFolders& folders,
                                      const std::filesystem::path& home)
{
    const auto file = folders.defaultsSuite ? FileDefaults::suiteFile(*folders.defaultsSuite, home)
                                            : FileDefaults::standardFile(bundleId, home);
    return std::make_shared<FileDefaults>(file, bundleId);
}

// Null both when there is no dictionary and when it yields no text for the key, so callers need
// one check for their fallback.
const std::string* text(const std::optional<platform::PlistDictionary>& information, const std::string& key)
{
    return information ? platform::plist::string(*information, key) : nullptr;
}

} // namespace

// Members are initialized in the order the class declares them: `product` reads `config`, and
// `defaults` reads `bundleId` and `folders`, so those must stay declared before their users.
AppContext::AppContext(std::string bundleId_, OwnerConfig config_, const AccentPair& accent_, StoreFolders folders_,
                       const std::filesystem::path& home)
    : bundleId(std::move(bundleId_)),
      config(std::move(config_)),
      product(config),
      accent(Accent::make(accent_)),
      folders(std::move(folders_)),
      defaults(defaultsFor(bundleId, folders, home))
{
}

std::shared_ptr<AppContext> AppContext::make(std::string bundleId, const AccentPair& accent, OwnerConfig config,
                                             const std::vector<std::string>& arguments, bool allowStateDir,
                                             const std::optional<std::filesystem::path>& home)
{
    const std::filesystem::path base = home.value_or(std::filesystem::path(platform::process::homeFolder()));
    // Must come before the next statement, which moves `bundleId` away.
    StoreFolders folders(bundleId, arguments, allowStateDir, TestHost::isActive, base);
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<AppContext> context(
        new AppContext(std::move(bundleId), std::move(config), accent, std::move(folders), base));
    // Last, so that no reader ever sees a context that is not whole.
    auto& last = lastMade();
    const std::lock_guard lock(last.lock);
    last.context = context;
    return context;
}

std::shared_ptr<AppContext> AppContext::current()
{
    auto& last = lastMade();
    const std::lock_guard lock(last.lock);
    // Taking a shared pointer here keeps the context alive for the caller, even if its last other
    // owner lets go right after; an expired one gives null.
    return last.context.lock();
}

std::string AppContext::version() { return version(platform::mainBundleInformation()); }

std::string AppContext::build() { return build(platform::mainBundleInformation()); }

std::string AppContext::version(const std::optional<platform::PlistDictionary>& information)
{
    const std::string* value = text(information, "CFBundleShortVersionString");
    return value ? *value : "1.0";
}

std::string AppContext::build(const std::optional<platform::PlistDictionary>& information)
{
    const std::string* value = text(information, "CFBundleVersion");
    return value ? *value : "";
}

} // namespace tessary::ui
