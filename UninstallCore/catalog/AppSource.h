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
#define APP_SOURCE(name, text) name,
#include "UninstallCore/catalog/AppSource.def"
#undef APP_SOURCE
};

/// Every source in declaration order.
inline constexpr std::array allAppSources{
#define APP_SOURCE(name, text) AppSource::name,
#include "UninstallCore/catalog/AppSource.def"
#undef APP_SOURCE
};

std::string_view rawValue(AppSource source);
/// Exactly the ten case names, letter case included; nothing for any other text.
std::optional<AppSource> appSourceNamed(std::string_view raw);

void to_json(platform::JSON& json, AppSource source);
/// Fails with dataCorrupted for a text that names no source.
void from_json(const platform::JSON& json, AppSource& source);

} // namespace uninstall
