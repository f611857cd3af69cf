#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tessary::ui {

/// The tab a settings window shows, kept in the settings store by its raw value.
enum class SettingsTab {
#define SETTINGS_TAB(name, raw, label, symbol) name,
#include "TessaryUI/SettingsTabs/SettingsTab.def"
#undef SETTINGS_TAB
};

namespace settingsTab {

/// Every tab, in the order the window shows them.
inline constexpr std::array allTabs = {
#define SETTINGS_TAB(name, raw, label, symbol) SettingsTab::name,
#include "TessaryUI/SettingsTabs/SettingsTab.def"
#undef SETTINGS_TAB
};

/// The settings key under which the selected tab's raw value is kept.
inline constexpr std::string_view storageKey = "settings.tab";

/// "general", "about".
std::string_view rawValue(SettingsTab tab);
/// The tab of a raw value; nothing for any other text (a value stored by a later version, say).
std::optional<SettingsTab> fromRaw(std::string_view raw);
/// The tab's name in the user's language: "General".
std::string label(SettingsTab tab);
/// The symbol shown beside the label: "gearshape", "info.circle".
std::string_view symbol(SettingsTab tab);

} // namespace settingsTab

} // namespace tessary::ui
