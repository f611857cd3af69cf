// Messages between the app and its privileged helper, read as each side reads them: an input is decoded
// as a request and as a reply, and whatever decodes is written and reads back the same; a request that
// decodes is judged by the helper's policy over a small Mac, which answers for every request without
// throwing.

#include "UninstallCore/filesystem/MemoryFileSystem.h"
#include "UninstallCore/helper/HelperPolicy.h"
#include "fuzz/JSONRoundTrip.h"

#include <memory>

namespace {

using namespace uninstall;

const MemoryFileSystem& mac()
{
    static const auto fs = [] {
        auto made = std::make_unique<MemoryFileSystem>(platform::Date{1'700'000'000});
        for (const char* folder :
             {"/Library", "/Library/LaunchDaemons", "/Library/Application Support",
              "/Library/Application Support/com.example.app", "/usr", "/usr/local", "/usr/local/bin"})
            made->addFolder(folder, 0);
        made->addPlist("/Library/LaunchDaemons/com.example.app.plist", {{"Label", "com.example.app"}});
        made->addLink("/Library/Caches", "/private/var/tmp");
        return made;
    }();
    return *fs;
}

void judge(const HelperRequest& request)
{
    static const HelperPolicy policy(Roots::live("/var/empty", "/private/var/folders/zz/T", {}), true);
    const auto refusal = policy.refusalFor(request, mac());
    fuzz::check(refusal || request.verb == HelperVerb::version || request.verb == HelperVerb::stopService ||
                    request.verb == HelperVerb::forgetReceipt || request.path.has_value(),
                "a request that names no item is allowed only for a verb that needs none");
    fuzz::check(refusal || !request.bundleID.starts_with("-"), "no identifier that reads as an option is allowed");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto json = platform::json::parse(platform::Bytes(data, data + size));
    if (!json)
        return 0;
    fuzz::roundTrip<HelperRequest>(*json, true, judge);
    fuzz::roundTrip<HelperReply>(*json, true);
    return 0;
}
