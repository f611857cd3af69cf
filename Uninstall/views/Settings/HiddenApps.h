#pragma once

#include "UninstallCore/catalog/InstalledApps.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace uninstall {

class UninstallModel;

namespace views {

/// The settings window's tab by the text stored for it: "about" names About; anything else, or nothing,
/// gives "general".
std::string settingsTabNamed(const std::optional<std::string>& stored);

/// One row of the settings' hidden apps: the hidden identifier and the name it is shown by.
struct HiddenRow {
    std::string id;
    std::string title;
    friend bool operator==(const HiddenRow&, const HiddenRow&) = default;
};

/// One row per hidden identifier, in plain ascending order of the identifiers, titled by the first
/// installed app with that identifier (its display name, else its name), else by the identifier itself.
std::vector<HiddenRow> hiddenRows(const std::set<std::string>& hidden, const InstalledApps& installed);

/// "Show" on a row: the identifier leaves the hidden set, which the model applies to the list and
/// stores. An identifier no longer hidden takes nothing away; the set is still published and stored.
void showHidden(UninstallModel& model, const std::string& id);

} // namespace views
} // namespace uninstall
