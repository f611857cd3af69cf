/*
 * Answers the questions about a settings tab from one list, SettingsTab.def. Each function defines
 * `SETTINGS_TAB` to pick the column it needs and includes the list inside its switch, so a new
 * entry there reaches all of them and the enumeration.
 */
#include "TessaryUI/SettingsTabs/SettingsTab.h"

#include "TessaryKit/text/Copy.h"

namespace tessary::ui::settingsTab {

std::string_view rawValue(SettingsTab tab)
{
    switch (tab) {
#define SETTINGS_TAB(name, raw, label, symbol)                                                                         \
    case SettingsTab::name:                                                                                            \
        return raw;
#include "TessaryUI/SettingsTabs/SettingsTab.def"
#undef SETTINGS_TAB
    }
    // Reached only by a value outside the enumeration, such as one made by a cast.
    return {};
}

std::optional<SettingsTab> fromRaw(std::string_view raw)
{
    // Inverts `rawValue` by exact comparison, so changing a tab's raw text in the list makes
    // values stored earlier read as nothing.
    for (SettingsTab tab : allTabs)
        if (rawValue(tab) == raw)
            return tab;
    return std::nullopt;
}

std::string label(SettingsTab tab)
{
    switch (tab) {
// The third column names a function in `tessary`, called here for the text.
#define SETTINGS_TAB(name, raw, text, symbol)                                                                          \
    case SettingsTab::name:                                                                                            \
        return ::tessary::text();
#include "TessaryUI/SettingsTabs/SettingsTab.def"
#undef SETTINGS_TAB
    }
    return {};
}

std::string_view symbol(SettingsTab tab)
{
    switch (tab) {
#define SETTINGS_TAB(name, raw, label, image)                                                                          \
    case SettingsTab::name:                                                                                            \
        return image;
#include "TessaryUI/SettingsTabs/SettingsTab.def"
#undef SETTINGS_TAB
    }
    return {};
}

} // namespace tessary::ui::settingsTab
