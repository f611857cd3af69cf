#pragma once

#include "TessaryKit/selection/TickState.h"
#include "UninstallCore/catalog/AppIdentity.h"
#include "UninstallCore/journal/Purpose.h"
#include "UninstallCore/match/Findings.h"
#include "UninstallCore/match/Match.h"
#include "platform/base/UUID.h"
#include "platform/json/JSONFwd.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace uninstall {

/// What would go: every found item of some apps (or of none, when stray items are cleared) and the
/// items ticked for removal. Made from findings, changed only by the tick operations while the user
/// ticks rows, then handed to the preview. Never touches the disk.
///
/// Only `certain` and `likely` items can be ticked; `ticked` only ever holds paths of the plan's own
/// items. Installer receipt records follow the items that need administrator rights: they start
/// ticked with them and go unticked when the last of them is unticked.
class Plan {
public:
    /// An empty `uninstall` plan; the value decoding starts from.
    Plan();
    /// The items in order without repeated paths (the first match for a path wins), ticked when
    /// `Match::startsTicked`; `movableCount` counts the certain and likely items.
    Plan(Purpose purpose, std::vector<AppIdentity> apps, std::vector<Match> items);
    /// An `uninstall` plan for all those apps, their matches joined in order (an item two apps share
    /// stays with the first). When a ticked item that is no receipt needs administrator rights, the
    /// certain receipts without a clash are ticked too: the package database is root's, and its
    /// records go with the items that need the password.
    explicit Plan(const std::vector<Findings>& findings);
    /// An `uninstall` plan for one app, without the receipt rule.
    static Plan forFindings(const Findings& findings);
    /// A `reset` plan that keeps the app: only its data, never the bundle, anything inside it,
    /// background items, installer records, Dock tiles, games, add-ons or extensions. Nothing for an
    /// app of Apple's or one whose identifier cannot be used to match files.
    static std::optional<Plan> forReset(const Findings& findings);
    /// An `uninstall` plan for an app that already lies in the Trash: without the bundle and anything
    /// inside it.
    static Plan forTrashedApp(const Findings& findings);

    const platform::UUID& id() const { return id_; }
    Purpose purpose() const { return purpose_; }
    const std::vector<AppIdentity>& apps() const { return apps_; }
    const std::vector<Match>& items() const { return items_; }
    const std::unordered_set<ItemPath>& ticked() const { return ticked_; }
    /// The certain and likely items, counted when the plan was made; ticking never changes it.
    std::int64_t movableCount() const { return movableCount_; }

    bool isTicked(const ItemPath& path) const { return ticked_.contains(path); }
    /// Ticks or unticks the item at the path; nothing changes for a path that is no item, or an item
    /// that cannot be ticked. Unticking the last ticked item that needs administrator rights (and is
    /// no receipt) unticks every receipt; ticking such an item again leaves them unticked.
    void setTick(const ItemPath& path, bool on);
    void setTicks(const std::vector<ItemPath>& paths, bool on);
    /// `setTick` for every item of the display group, in item order.
    void setGroupTicks(FileGroup group, bool on);
    /// Ticks every tickable item, receipts included, or unticks them all.
    void tickAll(bool on);

    /// In item order.
    std::vector<Match> tickedItems() const;
    std::int64_t tickedSize() const;
    /// The ticked items that are neither one of the plan's app bundles nor inside one: the files that
    /// go beside the apps themselves.
    std::int64_t tickedOutsideApps() const;
    /// Of the tickable items among the paths: `off` when none is ticked (or there are none), `on`
    /// when all are, `mixed` otherwise.
    tessary::TickState tickState(const std::vector<ItemPath>& paths) const;
    /// The ticked items that another app also claims, in item order.
    std::vector<Match> tickedClashes() const;
    bool hasTickedClash() const;

    /// All six fields; `ticked` as a set.
    friend bool operator==(const Plan& a, const Plan& b);
    std::size_t hash() const;

    friend void to_json(platform::JSON& json, const Plan& plan);
    friend void from_json(const platform::JSON& json, Plan& plan);

private:
    static bool isTickable(const Match& match) { return match.isLikelyOrBetter(); }
    const Match* item(const ItemPath& path) const;
    void reindex();
    /// Some ticked item that is no receipt needs administrator rights.
    bool ticksItemNeedingRoot() const;
    void untickReceipts();

    platform::UUID id_;
    Purpose purpose_ = Purpose::uninstall;
    std::vector<AppIdentity> apps_;
    std::vector<Match> items_;
    std::unordered_set<ItemPath> ticked_;
    std::int64_t movableCount_ = 0;
    /// The position of each item's path, so that ticking a whole group stays linear.
    std::unordered_map<ItemPath, std::size_t> index_;
};

/// An object with "id" (upper-case hyphenated), "purpose", "apps", "items", "ticked" (path texts)
/// and "movableCount", all required. Decoding refuses, as corrupted data, a plan that breaks a rule
/// every plan keeps: two items on one path, a tick on what is no tickable item, a movable count
/// other than the certain and likely items.
void to_json(platform::JSON& json, const Plan& plan);
void from_json(const platform::JSON& json, Plan& plan);

} // namespace uninstall

template <>
struct std::hash<uninstall::Plan> {
    std::size_t operator()(const uninstall::Plan& plan) const noexcept { return plan.hash(); }
};
