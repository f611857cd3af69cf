#pragma once

#include "platform/json/JSONFwd.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace uninstall {

/// Where an app came from. The declaration order is the order in which the app list offers its
/// source groups; each case is coded and printed by its own name.
enum class AppSource : std::uint8_t {
    /// Installed from the Mac App Store.
    appStore,
    /// Installed through the Setapp store.
    otherStore,
    /// An iPhone or iPad app wrapped for the Mac.
    iPhone,
    steam,
    battleNet,
    /// A tool installed by the JetBrains app manager.
    jetBrains,
    /// A plug-in bundle such as a settings pane or an importer.
    addOn,
    /// A browser extension shown as an app.
    browserExtension,
    /// Apple's own app.
    apple,
    other,
};

/// Every source in declaration order.
inline constexpr std::array<AppSource, 10> allAppSources{
    AppSource::appStore, AppSource::otherStore, AppSource::iPhone,           AppSource::steam, AppSource::battleNet,
    AppSource::jetBrains, AppSource::addOn,     AppSource::browserExtension, AppSource::apple, AppSource::other,
};

std::string_view rawValue(AppSource source);
/// Exactly the ten case names, letter case included; nothing for any other text.
std::optional<AppSource> appSourceNamed(std::string_view raw);

void to_json(platform::JSON& json, AppSource source);
/// Fails with dataCorrupted for a text that names no source.
void from_json(const platform::JSON& json, AppSource& source);

} // namespace uninstall
