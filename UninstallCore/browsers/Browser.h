#pragma once

#include "platform/json/JSONFwd.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace uninstall {

/// The seven desktop browsers whose extensions and web apps the uninstaller reads. The declaration
/// order is the order of every scan. All but `firefox` are of the Chromium family and share one
/// layout of profiles. Coded by raw value, the lower-case case name.
enum class Browser : std::uint8_t {
#define BROWSER(name, text) name,
#include "UninstallCore/browsers/Browser.def"
#undef BROWSER
};

inline constexpr std::array allBrowsers{
#define BROWSER(name, text) Browser::name,
#include "UninstallCore/browsers/Browser.def"
#undef BROWSER
};

/// "chrome", "brave", "edge", "vivaldi", "chromium", "arc", "firefox".
std::string_view rawValue(Browser browser);
/// Exactly the seven raw values, letter case included; "Chrome" gives nothing.
std::optional<Browser> browserNamed(std::string_view raw);

/// The name shown to the user: "Chrome", "Brave", "Edge", "Vivaldi", "Chromium", "Arc", "Firefox".
std::string_view displayName(Browser browser);
/// The application bundle identifiers of the browser (one each), for finding and quitting it.
std::vector<std::string> bundleIDs(Browser browser);
/// The profile folder as components below the user's Library/Application Support,
/// for example {"Google", "Chrome"} or {"Firefox", "Profiles"}.
std::vector<std::string> profileFolder(Browser browser);
bool isChromiumFamily(Browser browser);

void to_json(platform::JSON& json, Browser browser);
/// Fails with dataCorrupted for a text that is no raw value.
void from_json(const platform::JSON& json, Browser& browser);

} // namespace uninstall
