#pragma once

#include "UninstallCore/browsers/WebApp.h"
#include "platform/plist/Plist.h"

#include <optional>
#include <string>
#include <string_view>

namespace uninstall {

/// Recognises web apps from a bundle's Info.plist: the web apps Safari makes when a site is added to
/// the Dock, and the app shims that Chromium-family browsers make for installed sites. Pure functions.
namespace WebApps {

/// The web app that the Info.plist of a bundle with identifier `bundleID` (as written) describes:
/// a Safari web app (a template app without executable whose identifier is
/// "com.apple.Safari.WebApp." + its UUID), else a shim whose identifier is its browser's identifier
/// + ".app." + its shortcut identifier, made by Chrome, Brave, Edge, Vivaldi, Chromium or Arc (or a
/// beta or canary of one). Nothing for any other bundle.
std::optional<WebApp> read(const platform::PlistDictionary& info, std::string_view bundleID);

/// The host of an address without a leading "www.", percent-encoded as written; nothing without an
/// address, for one that does not parse, or one without a host.
std::optional<std::string> site(const std::optional<std::string>& address);

} // namespace WebApps

} // namespace uninstall
