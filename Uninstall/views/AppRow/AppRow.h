#pragma once

#include "UninstallCore/addons/AddOn.h"
#include "UninstallCore/applist/AppRow.h"
#include "platform/time/Date.h"

#include <optional>
#include <string>
#include <vector>

namespace uninstall {

class UninstallModel;

namespace views {

/// What one row of the app list draws and says, worked out from the row and the model's state.
struct AppRowFacts {
    /// The display name, else the name.
    std::string name = {};
    /// Up to three badges, in order: "Can't run", "Web app", the add-on's kind or "Part of macOS: view
    /// only".
    std::vector<std::string> badges = {};
    /// "Open now", "Opened 2 days ago"...; nothing without any last use.
    std::optional<std::string> lastUse = std::nullopt;
    /// The size, "Size not known", or empty while it is measured.
    std::string size = {};
    bool ticked = false;
    /// Protection lets the app be ticked.
    bool allowed = false;
    bool selected = false;
    /// The row's spoken name: the name, "Can't run" and the add-on text, never "Web app".
    std::string accessibleName = {};
    /// "Ticked" or "Not ticked".
    std::string accessibleValue = {};

    friend bool operator==(const AppRowFacts&, const AppRowFacts&) = default;
};

/// What the row knows besides the row itself.
struct AppRowState {
    platform::Date now = {};
    bool open = false;
    bool sizeUnknown = false;
    std::optional<AddOn> addOn = std::nullopt;
    bool ticked = false;
    bool allowed = false;
    bool selected = false;
};

AppRowFacts appRowFacts(const AppRow& row, const AppRowState& state);

/// The state of the row with that path in the model; `selected` is given by the list.
AppRowState appRowState(const UninstallModel& model, const AppRow& row, bool selected);

/// A row is drawn as chosen only while it is the model's choice and no app is ticked.
bool rowSelected(const UninstallModel& model, const ItemPath& path);

/// A click on the row, not on its tick box. With Shift or Command the tick selection takes the click
/// (Shift extends the range, Command alone toggles), for an app that may be ticked or is ticked
/// already; a plain click ticks or unticks the app while any app is ticked, and chooses it otherwise.
void clickRow(UninstallModel& model, const ItemPath& path, bool shift, bool command);

/// The context menu's and the accessibility actions: open the app, show it in the file manager, hide
/// it from the list, tick it.
void openApp(const UninstallModel& model, const ItemPath& path);
void revealApp(const UninstallModel& model, const ItemPath& path);
void hideApp(UninstallModel& model, const ItemPath& path);

} // namespace views
} // namespace uninstall
