#pragma once

#include "UninstallCore/catalog/AppIdentity.h"
#include "UninstallCore/updates/AppcastItem.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace uninstall::UpdateRoute {

/// The kinds of update archive the install flow unpacks; it picks one from the archive's name.
enum class Archive : std::uint8_t {
    zip,
    dmg,
    tar,
};

/// Download the item's archive, verify it and swap it in.
struct Install {
    AppcastItem item;
    friend bool operator==(const Install&, const Install&) = default;
};
/// A Homebrew cask upgrade of this token.
struct Brew {
    std::string token;
    friend bool operator==(const Brew&, const Brew&) = default;
};
/// The upgrade needs the user's password or an installer: the user runs the command in Terminal.
struct BrewInTerminal {
    std::string token;
    friend bool operator==(const BrewInTerminal&, const BrewInTerminal&) = default;
};
/// The App Store installs it; the store's identifier of the app when it gave one.
struct AppStore {
    std::optional<std::int64_t> trackID;
    friend bool operator==(const AppStore&, const AppStore&) = default;
};
/// The app updates itself once opened.
struct OpenApp {
    friend bool operator==(const OpenApp&, const OpenApp&) = default;
};
/// macOS Software Update settings.
struct SoftwareUpdate {
    friend bool operator==(const SoftwareUpdate&, const SoftwareUpdate&) = default;
};

/// How one update is installed, in this order of cases.
using Route = std::variant<Install, Brew, BrewInTerminal, AppStore, OpenApp, SoftwareUpdate>;

/// The archive kind by the last part of the address's path, letter case aside: ".zip", ".dmg", or
/// ".tar" with ".tar.gz", ".tgz", ".tar.bz2", ".tar.xz"; nothing for any other name or a text that is
/// no URL.
std::optional<Archive> archive(std::string_view address);

/// `Install` when the system can install the item itself: the app signed with a team, not owned by
/// root and not translocated, the item's archive an https address of a known kind, and the installed
/// version (build, else version, else "0") not below the item's minimum for updating without the
/// app. `OpenApp` otherwise.
Route forFeed(const AppIdentity& app, const AppcastItem& item);

std::size_t hash(const Route& route);

} // namespace uninstall::UpdateRoute
