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

Current& lastMade()
{
    static Current* const shared = new Current;
    return *shared;
}

std::shared_ptr<Defaults> defaultsFor(const std::string& bundleId, const StoreFolders& folders)
{
    const std::filesystem::path home = platform::process::homeFolder();
    const auto file = folders.defaultsSuite ? FileDefaults::suiteFile(*folders.defaultsSuite, home)
                                            : FileDefaults::standardFile(bundleId, home);
    return std::make_shared<FileDefaults>(file, bundleId);
}

const std::string* text(const std::optional<platform::PlistDictionary>& information, const std::string& key)
{
    return information ? platform::plist::string(*information, key) : nullptr;
}

} // namespace

AppContext::AppContext(std::string bundleId_, OwnerConfig config_, const AccentPair& accent_, StoreFolders folders_)
    : bundleId(std::move(bundleId_)),
      config(std::move(config_)),
      product(config),
      accent(Accent::make(accent_)),
      folders(std::move(folders_)),
      defaults(defaultsFor(bundleId, folders))
{
}

std::shared_ptr<AppContext> AppContext::make(std::string bundleId, const AccentPair& accent, OwnerConfig config,
                                             const std::vector<std::string>& arguments, bool allowStateDir)
{
    StoreFolders folders(bundleId, arguments, allowStateDir, TestHost::isActive);
    std::shared_ptr<AppContext> context(
        new AppContext(std::move(bundleId), std::move(config), accent, std::move(folders)));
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
