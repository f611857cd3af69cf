#pragma once

#include "TessaryKit/selection/TickState.h"
#include "UninstallCore/catalog/AppIdentity.h"
#include "UninstallCore/match/Match.h"
#include "UninstallCore/removal/Plan.h"
#include "UninstallCore/removal/RemovalKind.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <variant>
#include <vector>

namespace uninstall {

/// What the user sees of a plan before anything moves: its items gathered into a few plain groups,
/// the items that may belong to the app, the items that stay, warnings, and the one button that starts
/// the removal. Made in one pass from the plan, the open apps and the protection verdicts, and made
/// again whenever the plan changes; it keeps a copy of the plan. Touches nothing but its inputs.
///
/// How the items gather depends on the plan's items alone, ticks aside: a summary made again for a
/// copy of the same plan takes that gathering and the lists from the one before and counts the ticks
/// anew, without copying an item.
///
/// An item "in an app" lies strictly inside one of the plan's app bundles: the bundle speaks for it,
/// so it is in no group and no list of its own. An app's name is its display name, else its name.
class RemovalSummary {
public:
    /// A list of items that summaries of one plan's copies share.
    class Matches {
    public:
        Matches() = default;
        explicit Matches(std::vector<Match> items)
            : items_(std::make_shared<const std::vector<Match>>(std::move(items)))
        {
        }
        const std::vector<Match>& list() const { return items_ ? *items_ : none(); }
        operator const std::vector<Match>&() const { return list(); }
        std::vector<Match>::const_iterator begin() const { return list().begin(); }
        std::vector<Match>::const_iterator end() const { return list().end(); }
        std::size_t size() const { return list().size(); }
        bool empty() const { return list().empty(); }
        const Match& operator[](std::size_t at) const { return list()[at]; }
        /// Both are the very same list, not only equal ones.
        bool isSameList(const Matches& other) const { return items_ == other.items_; }
        friend bool operator==(const Matches& a, const Matches& b) { return a.isSameList(b) || a.list() == b.list(); }

    private:
        static const std::vector<Match>& none();
        std::shared_ptr<const std::vector<Match>> items_;
    };

    /// One group: its items by path, their tick state, and the bytes of those ticked.
    struct KindLine {
        RemovalKind kind;
        Matches items;
        tessary::TickState state = tessary::TickState::off;
        std::int64_t size = 0;
        /// Whether the plan ticks each item, in the order of `items`.
        std::vector<bool> ticks = {};

        RemovalKind id() const { return kind; }
        std::size_t count() const { return items.size(); }
        friend bool operator==(const KindLine&, const KindLine&) = default;
    };

    /// A warning shown above the button.
    struct Note {
        /// Some of the plan's apps are open: their names, in plan order.
        struct Open {
            std::vector<std::string> names;
            friend bool operator==(const Open&, const Open&) = default;
        };
        /// So many ticked items need administrator rights.
        struct Password {
            std::int64_t count;
            friend bool operator==(const Password&, const Password&) = default;
        };
        /// A ticked app bundle carries system extensions, which macOS switches off.
        struct SystemPart {
            std::string appName;
            friend bool operator==(const SystemPart&, const SystemPart&) = default;
        };
        /// A ticked item keeps running until the Mac restarts.
        struct Restart {
            friend bool operator==(const Restart&, const Restart&) = default;
        };
        using Case = std::variant<Open, Password, SystemPart, Restart>;

        static Note open(std::vector<std::string> names) { return {Open{std::move(names)}}; }
        static Note password(std::int64_t count) { return {Password{count}}; }
        static Note systemPart(std::string appName) { return {SystemPart{std::move(appName)}}; }
        static Note restart() { return {Restart{}}; }

        Case value;
        friend bool operator==(const Note&, const Note&) = default;
        std::size_t hash() const;
    };

    /// The action button and what its wording needs.
    struct Button {
        /// Nothing to act on.
        struct None {
            friend bool operator==(const None&, const None&) = default;
        };
        /// Every app of the plan is refused by the protection rules.
        struct Refused {
            friend bool operator==(const Refused&, const Refused&) = default;
        };
        struct Uninstall {
            std::string appName;
            friend bool operator==(const Uninstall&, const Uninstall&) = default;
        };
        struct UninstallMany {
            std::int64_t count;
            friend bool operator==(const UninstallMany&, const UninstallMany&) = default;
        };
        struct QuitAndUninstall {
            std::string appName;
            friend bool operator==(const QuitAndUninstall&, const QuitAndUninstall&) = default;
        };
        struct QuitAndUninstallMany {
            std::int64_t open;
            std::int64_t of;
            friend bool operator==(const QuitAndUninstallMany&, const QuitAndUninstallMany&) = default;
        };
        /// The number of ticked paths.
        struct RemoveLeftovers {
            std::int64_t count;
            friend bool operator==(const RemoveLeftovers&, const RemoveLeftovers&) = default;
        };
        struct Reset {
            std::string appName;
            friend bool operator==(const Reset&, const Reset&) = default;
        };
        using Case = std::variant<None, Refused, Uninstall, UninstallMany, QuitAndUninstall, QuitAndUninstallMany,
                                  RemoveLeftovers, Reset>;

        static Button none() { return {None{}}; }
        static Button refused() { return {Refused{}}; }
        static Button uninstall(std::string appName) { return {Uninstall{std::move(appName)}}; }
        static Button uninstallMany(std::int64_t count) { return {UninstallMany{count}}; }
        static Button quitAndUninstall(std::string appName) { return {QuitAndUninstall{std::move(appName)}}; }
        static Button quitAndUninstallMany(std::int64_t open, std::int64_t of)
        {
            return {QuitAndUninstallMany{open, of}};
        }
        static Button removeLeftovers(std::int64_t count) { return {RemoveLeftovers{count}}; }
        static Button reset(std::string appName) { return {Reset{std::move(appName)}}; }

        Case value;
        friend bool operator==(const Button&, const Button&) = default;
        std::size_t hash() const;
    };

    /// `open`: the bundle identifiers of the apps running now. `refused`: those of the plan's apps
    /// that the protection rules refuse. Never fails.
    RemovalSummary(Plan plan, const std::unordered_set<std::string>& open,
                   const std::unordered_set<std::string>& refused);
    /// The same summary, taking the gathering of `before` when both plans share their items.
    RemovalSummary(Plan plan, const std::unordered_set<std::string>& open,
                   const std::unordered_set<std::string>& refused, const RemovalSummary& before);

    const Plan& plan() const { return plan_; }
    const std::vector<AppIdentity>& apps() const { return plan_.apps(); }
    /// One line per group that has items, `app` first, `installer` last: the certain items without a
    /// clash that are not in an app, installer receipts only while ticked.
    const std::vector<KindLine>& kinds() const { return kinds_; }
    /// The likely items not in an app, in plan order.
    const std::vector<Match>& maybe() const { return maybe_.list(); }
    /// The items not in an app that will not move, in plan order: kept ones (but maker folders),
    /// certain ones another app claims, and receipts not ticked.
    const std::vector<Match>& stays() const { return stays_.list(); }
    /// In order: open apps, password, each app's system part, restart.
    const std::vector<Note>& notes() const { return notes_; }
    const Button& button() const { return button_; }
    /// A login item lies in one of the apps: its row under Login Items stays until macOS removes it.
    bool keepsLoginRow() const { return keepsLoginRow_; }

    std::int64_t tickedSize() const { return plan_.tickedSize(); }
    /// The button starts something and at least one path is ticked.
    bool canAct() const;

    /// Every published value; the gathering is how it was made.
    friend bool operator==(const RemovalSummary& a, const RemovalSummary& b);

private:
    /// What a plan's items make of the summary whatever their ticks.
    struct Gathering;
    static std::shared_ptr<const Gathering> gather(const Plan& plan);
    void count(const std::unordered_set<std::string>& open, const std::unordered_set<std::string>& refused);

    Plan plan_;
    std::shared_ptr<const Gathering> gathering_;
    std::vector<KindLine> kinds_;
    Matches maybe_;
    Matches stays_;
    std::vector<Note> notes_;
    Button button_ = Button::none();
    bool keepsLoginRow_ = false;
};

} // namespace uninstall

template <>
struct std::hash<uninstall::RemovalSummary::Note> {
    std::size_t operator()(const uninstall::RemovalSummary::Note& note) const noexcept { return note.hash(); }
};
template <>
struct std::hash<uninstall::RemovalSummary::Button> {
    std::size_t operator()(const uninstall::RemovalSummary::Button& button) const noexcept { return button.hash(); }
};
