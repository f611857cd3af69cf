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
#include <iterator>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace uninstall {

/// What would go: every found item of some apps (or of none, when stray items are cleared) and the
/// items ticked for removal. Made from findings, changed only by the tick operations while the user
/// ticks rows, then handed to the preview. Never touches the disk.
///
/// Only `certain` and `likely` items can be ticked; `ticked` only ever holds paths of the plan's own
/// items. Installer receipt records follow the items that need administrator rights: they start
/// ticked with them and go unticked when the last of them is unticked.
///
/// The apps and items never change once made: copies of a plan share them and own only their ticks, a
/// flag an item, so that a copy changed by one tick costs the ticks and not the items.
class Plan {
public:
    /// The ticked items' paths, in item order: a view of the plan's ticks as they stand, valid while the
    /// plan lives.
    class Ticked {
    public:
        class iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = ItemPath;
            using difference_type = std::ptrdiff_t;
            using pointer = const ItemPath*;
            using reference = const ItemPath&;

            iterator() = default;
            reference operator*() const { return plan_->items()[at_].path; }
            pointer operator->() const { return &**this; }
            iterator& operator++()
            {
                at_ = plan_->nextTicked(at_ + 1);
                return *this;
            }
            iterator operator++(int)
            {
                iterator before = *this;
                ++*this;
                return before;
            }
            friend bool operator==(const iterator& a, const iterator& b) { return a.at_ == b.at_; }

        private:
            friend class Ticked;
            iterator(const Plan* plan, std::size_t at) : plan_(plan), at_(at) {}
            const Plan* plan_ = nullptr;
            std::size_t at_ = 0;
        };
        using const_iterator = iterator;
        using value_type = ItemPath;

        explicit Ticked(const Plan& plan) : plan_(&plan) {}
        iterator begin() const { return {plan_, plan_->nextTicked(0)}; }
        iterator end() const { return {plan_, plan_->items().size()}; }
        std::size_t size() const { return static_cast<std::size_t>(plan_->tickedCount_); }
        bool empty() const { return size() == 0; }
        bool contains(const ItemPath& path) const { return plan_->isTicked(path); }
        /// As sets of paths.
        friend bool operator==(const Ticked& a, const Ticked& b);

    private:
        const Plan* plan_;
    };

    /// An empty `uninstall` plan; the value decoding starts from.
    Plan();
    Plan(const Plan&) = default;
    Plan& operator=(const Plan&) = default;
    /// Leaves `other` without items and ticks.
    Plan(Plan&& other) noexcept;
    Plan& operator=(Plan&& other) noexcept;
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
    /// Whether `forReset` gives a plan for the app's findings: not for an app of Apple's nor one whose
    /// identifier cannot be used to match files.
    static bool canReset(const AppIdentity& app);
    /// An `uninstall` plan for an app that already lies in the Trash: without the bundle and anything
    /// inside it.
    static Plan forTrashedApp(const Findings& findings);

    const platform::UUID& id() const { return id_; }
    Purpose purpose() const { return purpose_; }
    const std::vector<AppIdentity>& apps() const { return contents_->apps; }
    const std::vector<Match>& items() const { return contents_->items; }
    Ticked ticked() const { return Ticked(*this); }
    /// The certain and likely items, counted when the plan was made; ticking never changes it.
    std::int64_t movableCount() const { return movableCount_; }

    bool isTicked(const ItemPath& path) const;
    /// Whether the item at that place of `items()` is ticked.
    bool isTickedAt(std::size_t item) const { return ticks_[item] != 0; }
    /// The place of the item at the path in `items()`, if it is one.
    std::optional<std::size_t> placeOf(const ItemPath& path) const;
    /// Both plans hold the very same apps and items, as a plan and its copies do.
    bool sharesItemsWith(const Plan& other) const { return contents_ == other.contents_; }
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
    friend bool operator==(const Ticked& a, const Ticked& b);
    std::size_t hash() const;

    friend void to_json(platform::JSON& json, const Plan& plan);
    friend void from_json(const platform::JSON& json, Plan& plan);

private:
    /// What copies share: made once, never changed.
    struct Contents {
        std::vector<AppIdentity> apps;
        std::vector<Match> items;
        /// The place of each item's path.
        std::unordered_map<ItemPath, std::size_t> index;
        /// An item's `Trait` flags, by place.
        std::vector<std::uint8_t> traits;
    };
    enum Trait : std::uint8_t {
        tickable = 1,
        /// Neither one of the apps' bundles nor inside one.
        outsideApps = 2,
        /// Needs administrator rights and is no receipt record: the receipts follow these.
        needingRoot = 4,
        receipt = 8,
        negativeSize = 16,
    };
    /// The exact sum of the ticked sizes, which no 64-bit value holds in every case.
    __extension__ using WideSum = __int128;

    static bool isTickable(const Match& match) { return match.isLikelyOrBetter(); }
    /// Makes the shared contents from the items in order, the first match for a path winning.
    static std::shared_ptr<const Contents> contain(std::vector<AppIdentity> apps, std::vector<Match> items);
    /// The contents of a plan moved from: no apps, no items.
    static const std::shared_ptr<const Contents>& nothing();
    bool has(std::size_t item, Trait trait) const { return (contents_->traits[item] & trait) != 0; }
    const Match* item(const ItemPath& path) const;
    /// The first ticked place from `from` on, or the number of items.
    std::size_t nextTicked(std::size_t from) const;
    /// Ticks or unticks the item at the place and keeps the counts.
    void mark(std::size_t item, bool on);
    /// `setTick` for the item at the place.
    void setTickAt(std::size_t item, bool on);
    void untickReceipts();

    platform::UUID id_;
    Purpose purpose_ = Purpose::uninstall;
    std::shared_ptr<const Contents> contents_;
    std::vector<std::uint8_t> ticks_;
    std::int64_t movableCount_ = 0;
    /// Of the ticked items: how many there are, how many lie outside the apps, how many need
    /// administrator rights and are no receipts, how many have a size below zero, and their sizes.
    std::int64_t tickedCount_ = 0;
    std::int64_t tickedOutside_ = 0;
    std::int64_t tickedNeedingRoot_ = 0;
    std::int64_t tickedNegative_ = 0;
    WideSum tickedSum_ = 0;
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
