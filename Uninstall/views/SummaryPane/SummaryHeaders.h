#pragma once

#include "UninstallCore/catalog/AppIdentity.h"
#include "UninstallCore/paths/ItemPath.h"
#include "UninstallCore/removal/RemovalSummary.h"

#include <cstdint>
#include <string>
#include <vector>

namespace uninstall {

class UninstallModel;

namespace views {

/// The facts of an app's signature, fit and source: what the about popover shows as badges.
std::vector<std::string> appFacts(const AppIdentity& app);

/// The texts of the line under an app's name: a web app's line alone; else "Version 1.2" when the app
/// has a version, then "·" and the maker's name when the maker is known.
std::vector<std::string> factsLine(const AppIdentity& app);

/// What the header of one app shows beside and below its title.
struct AppHeaderFacts {
    std::string name = {};
    /// The ticked bytes and their text, the big rolling number.
    std::int64_t size = 0;
    std::string sizeText = {};
    /// The ticked items beside the apps.
    std::int64_t files = 0;
    std::string line = {};
    /// What a screen reader hears for the size block.
    std::string spokenSize = {};
    /// The "Can't run" badge.
    bool cannotRun = false;
    /// The More menu: the app's own bundle is among what the plan can move.
    bool showsMore = false;
    friend bool operator==(const AppHeaderFacts&, const AppHeaderFacts&) = default;
};
AppHeaderFacts appHeader(const AppIdentity& app, const RemovalSummary& summary);

/// The actions of the More menu, in its order; a divider stands before `reset` and before `hide`.
enum class MoreItem { open, showInFinder, about, reset, hide };
/// Reset only for an app that is not Apple's and that protection allows.
std::vector<MoreItem> moreItems(const UninstallModel& model, const AppIdentity& app);
std::string moreItemTitle(MoreItem item, const AppIdentity& app);
/// Carries out an item on the app; `about` is the view's own.
void runMoreItem(UninstallModel& model, const AppIdentity& app, MoreItem item);

/// One app of the batch card.
struct BatchRow {
    ItemPath path = {};
    std::string name = {};
    /// The name as shown, set apart from what is around it.
    std::string title = {};
    /// The app's measured size, empty while unknown.
    std::string size = {};
    /// The untick button's spoken name.
    std::string untickLabel = {};
    friend bool operator==(const BatchRow&, const BatchRow&) = default;
};
struct BatchHeaderFacts {
    std::string title = {};
    std::string line = {};
    std::vector<BatchRow> rows = {};
    friend bool operator==(const BatchHeaderFacts&, const BatchHeaderFacts&) = default;
};
BatchHeaderFacts batchHeader(const UninstallModel& model, const RemovalSummary& summary);

} // namespace views
} // namespace uninstall
