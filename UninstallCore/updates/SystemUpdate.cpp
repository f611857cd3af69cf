/*
 * Finds, reads and presents macOS's own pending updates. The caller loads the preferences at
 * plistPath and passes the dictionary to pending; a count of 1 or more makes the update check
 * report the fixed macOS identity.
 */
#include "UninstallCore/updates/SystemUpdate.h"

#include "UninstallCore/places/LibraryPlace.h"

#include <algorithm>

namespace uninstall::SystemUpdate {

ItemPath plistPath(const Roots& roots)
{
    return placeIn(roots.localLibrary, LibraryPlace::preferences).appending("com.apple.SoftwareUpdate.plist");
}

const AppIdentity& macOSApp()
{
    // Built once on the first call, which C++ makes thread-safe, so the returned reference stays
    // valid and the same.
    static const AppIdentity app = [] {
        AppIdentity made;
        made.path = ItemPath("/System/Library/CoreServices/Software Update");
        made.bundleID = "com.apple.macos";
        made.name = "macOS";
        made.signature.state = SignatureFacts::State::signed_;
        made.signature.isApple = true;
        made.source = AppSource::apple;
        made.architectures = {"arm64"};
        // A constant rather than the current time, which would make identities from two runs
        // differ.
        made.modified = platform::Date::distantPast();
        return made;
    }();
    return app;
}

const platform::URL& settingsURL()
{
    static const platform::URL url =
        *platform::URL::parse("x-apple.systempreferences:com.apple.Software-Update-Settings.extension");
    return url;
}

std::int64_t pending(const platform::PlistDictionary& preferences)
{
    // The array wins even when empty: with no entries and a stored count of 3 the result is 0.
    if (const auto* list = platform::plist::array(preferences, "RecommendedUpdates"))
        return static_cast<std::int64_t>(list->size());
    if (const auto found = preferences.find("LastRecommendedUpdatesAvailable"); found != preferences.end())
        if (const auto* count = found->second.integer())
            return std::max<std::int64_t>(*count, 0);
    return 0;
}

} // namespace uninstall::SystemUpdate
