#include "Uninstall/views/Settings/HiddenApps.h"

#include "TessaryUI/SettingsTabs/SettingsTab.h"
#include "Uninstall/model/state/UninstallModel.h"

namespace uninstall::views {

std::string settingsTabNamed(const std::optional<std::string>& stored)
{
    const auto tab = stored ? tessary::ui::settingsTab::fromRaw(*stored) : std::nullopt;
    return std::string(tessary::ui::settingsTab::rawValue(tab.value_or(tessary::ui::SettingsTab::general)));
}

std::vector<HiddenRow> hiddenRows(const std::set<std::string>& hidden, const InstalledApps& installed)
{
    std::vector<HiddenRow> rows;
    rows.reserve(hidden.size());
    // A std::set holds its texts in plain ascending order already.
    for (const std::string& id : hidden) {
        const auto& apps = installed.appsWithID(id);
        if (apps.empty()) {
            rows.push_back({.id = id, .title = id});
            continue;
        }
        rows.push_back({.id = id, .title = apps.front()->title()});
    }
    return rows;
}

void showHidden(UninstallModel& model, const std::string& id)
{
    auto next = model.hidden();
    next.erase(id);
    // The write applies the set to the list and stores it.
    model.hidden.set(std::move(next));
}

} // namespace uninstall::views
