#pragma once

#include "UninstallCore/catalog/AppIdentity.h"
#include "UninstallCore/filesystem/FileSystem.h"
#include "UninstallCore/match/Match.h"
#include "UninstallCore/removal/Plan.h"
#include "UninstallCore/safety/Safety.h"
#include "UninstallCore/trash/Trash.h"
#include "platform/json/JSONFwd.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace uninstall {

/// What of a plan will move to the Trash and what stays, each staying item with its reason, made
/// right before a removal. A snapshot: a changed plan needs a new preview. Only asks the Trash and
/// the file system questions; nothing moves.
///
/// An item is in at most one list. An `info` item inside the bundle of one of the plan's apps is in
/// neither: it goes with the bundle. An item inside a moving folder is in neither: it goes with the
/// folder. A folder that holds an item staying for a reason other than `unticked` stays itself, and
/// the ticked items inside it move one by one.
///
/// A preview whose stop test answered true stops looking at the disk: the items it had not looked at
/// yet are decided without it, those that would otherwise move listed as moving unchecked. Such a
/// preview is `cut`, and the remover moves nothing of it.
class Preview {
public:
    enum class Why : std::uint8_t {
#define PREVIEW_WHY(name, text) name,
#include "UninstallCore/removal/PreviewWhy.def"
#undef PREVIEW_WHY
    };

    struct Staying {
        Match match;
        Why why = Why::unticked;
        friend bool operator==(const Staying&, const Staying&) = default;
    };

    /// What a preview takes besides the plan, the Trash and the safety rules, each part optional.
    struct Options {
        /// The bundle identifiers of apps that still run, compared exactly.
        std::set<std::string> running{};
        /// Asked for links above the items.
        const FileSystem* fs = nullptr;
        /// Whether an item that needs administrator rights may move (absent: none may).
        std::function<bool(const Match&)> allowed{};
        /// True once the removal was stopped: asked before each item's looks at the disk.
        std::function<bool()> stop{};
    };

    /// The items that move, in plan order: the plan's own, which the preview shares with its plan
    /// rather than copies.
    class Moving {
    public:
        class iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = Match;
            using difference_type = std::ptrdiff_t;
            using pointer = const Match*;
            using reference = const Match&;

            iterator() = default;
            reference operator*() const { return (*items_)[*place_]; }
            pointer operator->() const { return &**this; }
            iterator& operator++()
            {
                ++place_;
                return *this;
            }
            iterator operator++(int)
            {
                iterator before = *this;
                ++place_;
                return before;
            }
            friend bool operator==(const iterator& a, const iterator& b) { return a.place_ == b.place_; }

        private:
            friend class Moving;
            iterator(const std::vector<Match>* items, const std::uint32_t* place) : items_(items), place_(place) {}
            const std::vector<Match>* items_ = nullptr;
            const std::uint32_t* place_ = nullptr;
        };
        using const_iterator = iterator;
        using value_type = Match;

        Moving(const std::vector<Match>& items, const std::vector<std::uint32_t>& places)
            : items_(&items), places_(&places)
        {
        }
        std::size_t size() const { return places_->size(); }
        bool empty() const { return places_->empty(); }
        const Match& operator[](std::size_t at) const { return (*items_)[(*places_)[at]]; }
        iterator begin() const { return {items_, places_->data()}; }
        iterator end() const { return {items_, places_->data() + places_->size()}; }

    private:
        const std::vector<Match>* items_;
        const std::vector<std::uint32_t>* places_;
    };

    /// The preview of a removal the user starts.
    Preview(Plan plan, const Trash& trash, const Safety& safety, const Options& options);
    /// The preview of a sweep after a removal: never an item that needs administrator rights, whatever
    /// `options.allowed` says.
    static Preview forSweep(Plan plan, const Trash& trash, const Safety& safety, const Options& options);

    const Plan& plan() const { return plan_; }
    /// In plan order; valid while the preview lives.
    Moving moving() const { return {plan_.items(), moving_}; }
    /// In plan order, then the folders that stay for what they hold.
    const std::vector<Staying>& staying() const { return staying_; }

    std::int64_t movingSize() const;
    /// The moving items that need administrator rights.
    std::int64_t passwordItemCount() const;
    /// The plan's apps, in plan order, that declare a system extension and whose bundle moves.
    std::vector<AppIdentity> appsWithSystemExtensions() const;
    /// The stop test answered true before every item was looked at.
    bool cut() const { return cut_; }
    /// Some moving item needs administrator rights and is a launch agent, a launch daemon or a
    /// privileged helper tool.
    bool movesRootLaunchItems() const;

    friend bool operator==(const Preview&, const Preview&) = default;

private:
    Preview(Plan plan, const Trash& trash, const Safety& safety, const Options& options, bool sweep);

    Plan plan_;
    /// The places of the moving items among the plan's.
    std::vector<std::uint32_t> moving_;
    std::vector<Staying> staying_;
    bool cut_ = false;
};

/// An installer receipt record that may move although the safety rules refuse its folder: a receipt
/// that needs administrator rights, lying directly in the receipts folder of the safety's roots (the
/// path texts compared exactly), whose name ends with ".plist".
bool isReceiptPlist(const Match& match, const Safety& safety);

std::string_view rawValue(Preview::Why why);
/// The reason with exactly this case name; nothing for any other text.
std::optional<Preview::Why> previewWhyNamed(std::string_view raw);

void to_json(platform::JSON& json, Preview::Why why);
void from_json(const platform::JSON& json, Preview::Why& why);

} // namespace uninstall
