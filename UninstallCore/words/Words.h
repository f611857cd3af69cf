#pragma once

#include "TessaryKit/selection/TickState.h"
#include "UninstallCore/addons/AddOn.h"
#include "UninstallCore/applist/AppList.h"
#include "UninstallCore/browsers/Browser.h"
#include "UninstallCore/catalog/AppSource.h"
#include "UninstallCore/catalog/LastSeen.h"
#include "UninstallCore/journal/JournalRun.h"
#include "UninstallCore/journal/Skip.h"
#include "UninstallCore/match/Match.h"
#include "UninstallCore/match/Reason.h"
#include "UninstallCore/removal/Preview.h"
#include "UninstallCore/removal/Protection.h"
#include "UninstallCore/removal/PutBack.h"
#include "UninstallCore/removal/RemovalKind.h"
#include "UninstallCore/removal/RemovalSummary.h"
#include "UninstallCore/updates/UpdateFinding.h"
#include "UninstallCore/updates/UpdateStep.h"
#include "platform/text/FormatText.h"
#include "platform/time/Date.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

/// The uninstaller's message catalog: every sentence, title, button and status line the uninstaller
/// shows. Each text has a key and an English default (Words.def); the core's string table for the
/// user's language gives the text, and the default stands for whatever the table lacks. Counts choose
/// between two keys by exactly 1, names are joined as a list and sizes written by the kit, so every
/// window, menu and notification says a thing the same way.
namespace uninstall::Words {

/// The kinds of values a text takes: a whole number ("%lld") or a text ("%@").
using Count = std::int64_t;
using Text = std::string_view;
/// Names that one text joins into a list ("A, B, and C" in English).
using Names = std::span<const std::string>;

/// The text under the key with the values put in: the entry of the core's string tables for the user's
/// language, or the English default where the tables have none or one that takes other values. Every
/// accessor ends here.
std::string text(std::string_view key, std::string_view english, std::span<const platform::format::Value> values = {});

/// One catalog entry; calling it with its values gives the text in the user's language.
template <typename... Values>
using Entry = platform::format::TableText<&text, Values...>;

/// An entry as a row of the list of all of them.
using CatalogRow = platform::format::TableRow;

} // namespace uninstall::Words

#define WORD(group, name, key, english, ...)                                                                           \
    namespace uninstall::Words::group {                                                                                \
    inline constexpr ::uninstall::Words::Entry<__VA_ARGS__> name{key, english};                                        \
    }
#define ENTRY(group, name, key, english, ...)                                                                          \
    namespace uninstall::Words::entries::group {                                                                       \
    inline constexpr ::uninstall::Words::Entry<__VA_ARGS__> name{key, english};                                        \
    }
#include "UninstallCore/words/Words.def"
#undef ENTRY
#undef WORD

namespace uninstall::Words {

/// Every text of the catalog, in the order of Words.def, then the core's own texts (`CoreTexts`), which
/// take no values.
inline constexpr CatalogRow allTexts[] = {
#define WORD(group, name, key, english, ...) {key, english, group::name.kinds},
#define ENTRY(group, name, key, english, ...) {key, english, entries::group::name.kinds},
#include "UninstallCore/words/Words.def"
#undef ENTRY
#undef WORD
#define CORE_TEXT(accessor, key, english) {key, english, {}},
#include "UninstallCore/resources/CoreText.def"
#undef CORE_TEXT
};

/// The age of a date, in the buckets the last-use texts speak of.
struct Age {
    enum class Bucket : std::uint8_t { days, months, years, today, yesterday };

    Bucket bucket = Bucket::today;
    /// The number of days, months or years; 0 for today and yesterday.
    Count count = 0;

    static constexpr Age days(Count n) { return {Bucket::days, n}; }
    static constexpr Age months(Count n) { return {Bucket::months, n}; }
    static constexpr Age years(Count n) { return {Bucket::years, n}; }
    static constexpr Age today() { return {Bucket::today, 0}; }
    static constexpr Age yesterday() { return {Bucket::yesterday, 0}; }

    friend bool operator==(const Age&, const Age&) = default;
};

/// Whole days before now, truncated: below 1 (a date after now too) today, 1 yesterday, 2 to 59 days,
/// 60 to 729 months of 30 days, then years of 365 days. Nothing when the date or now is not finite.
std::optional<Age> age(platform::Date date, platform::Date now);

/// "Opened 45 days ago" by the age of the date; nothing without a date or for one that is not finite.
std::optional<std::string> opened(std::optional<platform::Date> date, platform::Date now);

/// How an app was last seen in use: "Open now" while it runs, whatever else is known; otherwise the
/// "Opened" or "Used" text of the date's age, "Opened recently", or nothing when nothing is known.
std::optional<std::string> lastSeen(const std::optional<LastSeen>& seen, bool openNow, platform::Date now);

/// A name of someone else's (an app's, a file's, an extension's) set apart for a text that puts it beside
/// others: between U+2068 (first strong isolate) and U+2069 (pop directional isolate), so that it takes
/// its own direction from its own letters, and neither a right-to-left name nor a direction override
/// inside it reorders the words, the counts or the lines around it. A name already set apart as a whole
/// is returned as it is, so that a text the catalog has set apart is not wrapped twice.
std::string isolated(Text name);
/// Names of others set apart one by one and joined as a list: "A, B, and C".
std::string isolatedList(Names names);

/// "App Store", "Steam games"...: the name of the app list's group of a source.
std::string source(AppSource source);

/// Why an item belongs to the app named `appName`; the names of a shared group are joined as a list.
std::string reason(const Reason& reason, Text appName);

/// Why an app is only shown and never moved.
std::string refusal(Protection::Refusal refusal);

/// Why an item of the preview stays where it is.
std::string why(Preview::Why why);

/// Why an item of a removal did not move.
std::string skip(Skip::Why why);

/// "Full Disk Access is on..." or "...is off...".
std::string fdaState(bool on);

// The families whose accessor is itself a text (`Words::items(3)`) and also holds texts
// (`Words::items.countSize(3, bytes)`).
namespace families {

struct Items {
    /// "1 item", "3 items": the phrase that texts about a number of items embed.
    std::string operator()(Count count) const;
    /// "1 item, 1.5 MB", "3 items, 1.5 MB".
    std::string countSize(Count count, std::int64_t bytes) const;
};

struct Sorts {
    static constexpr const auto& title = entries::sort::title;
    /// "Name", "Size", "Last opened", "Last updated".
    std::string operator()(AppList::Sort sort) const;
};

struct Kinds {
    /// "The app", "Settings", "Caches and logs"...
    std::string operator()(RemovalKind kind) const;
    /// "1 file", "3 files".
    std::string count(Count count) const;
};

struct Stays {
    static constexpr const auto& removeToo = entries::stays::removeToo;
    static constexpr const auto& loginRow = entries::stays::loginRow;
    /// The line under an item that stays, the first that applies: an installer record; another app's
    /// too; the shared group's own reason; another copy of the app named `appName`; kept.
    std::string operator()(const Match& match, Text appName) const;
};

struct Notes {
    static constexpr const auto& allow = entries::note::allow;
    static constexpr const auto& network = entries::note::network;
    static constexpr const auto& hidden = entries::note::hidden;
    /// A warning of the summary: "App is open..." for one open app, else how many are; the password
    /// asked once and how many files need it; an app's system extension; a part that runs until restart.
    std::string operator()(const RemovalSummary::Note& note) const;
    /// "Uninstall couldn't look in 3 folders..."
    std::string reduced(Count folders) const;
    /// "A is still open..." for one name, "A and B are still open..." for any other number.
    std::string stillOpen(Names apps) const;
    /// "Couldn't read A and B in time..."
    std::string unread(Names folders) const;
    /// "App stays." followed by why the app is refused.
    std::string leftOut(Text appName, Protection::Refusal why) const;
};

struct Actions {
    static constexpr const auto& forceQuitUninstall = entries::action::forceQuitUninstall;
    static constexpr const auto& skipOpen = entries::action::skipOpen;
    static constexpr const auto& putBackLast = entries::action::putBackLast;
    static constexpr const auto& showInLog = entries::action::showInLog;
    /// The summary's button: "Uninstall App", "Uninstall 3 Apps", "Quit App and Uninstall", "Quit 2 Apps
    /// and Uninstall 4", "Remove 3 Leftovers", "Reset App"; "Uninstall" when there is nothing to act on
    /// or every app is refused.
    std::string operator()(const RemovalSummary::Button& button) const;
    /// "Remove 1 Extension", "Remove 3 Extensions".
    std::string removeExtensions(Count count) const;
    /// "Quit Chrome and Brave and Remove 3", the browsers named, each set apart.
    std::string quitRemoveExtensions(Names browsers, Count count) const;
    /// "Uninstall App", the button of one app chosen, its name set apart.
    std::string uninstallApp(Text appName) const;
    /// "Remove 1 Leftover", "Remove 3 Leftovers".
    std::string removeLeftovers(Count count) const;
};

struct PutBacks {
    /// Why an entry stayed in the Trash when its removal was put back.
    std::string operator()(PutBack::Why why) const;
    /// "Uninstall needs your Mac password to put back 3 items."
    std::string prompt(Count items) const;
};

struct AddOnKinds {
    static constexpr const auto& viewOnly = entries::addon::viewOnly;
    /// "Settings pane", "Audio Unit"...
    std::string operator()(AddOn::Kind kind) const;
};

/// A heading with a note under it.
struct Heading {
    const Entry<>& title;
    const Entry<>& note;
    std::string operator()() const { return title(); }
};

struct UpdateRuns {
    /// The sentences after an update run, joined by one space: how many apps were updated, how many
    /// wait in the App Store (by the store app's name when there is one), how many opened to finish;
    /// "Nothing changed." when there is none of them.
    std::string operator()(Count updated, Count waiting, Count opened, std::optional<Text> storeApp) const;
    /// "1 app", "3 apps".
    std::string figure(Count count) const;
};

} // namespace families

inline constexpr families::Items items;
inline constexpr families::Sorts sort;
inline constexpr families::Kinds kind;
inline constexpr families::Stays stays;
inline constexpr families::Notes note;
inline constexpr families::Actions action;
inline constexpr families::PutBacks putBack;
inline constexpr families::AddOnKinds addon;

namespace list {
/// "1 app", "3 apps".
std::string count(Count count);
} // namespace list

namespace menu {
/// "Sort by" and the order's own name.
std::string sortBy(AppList::Sort sort);
} // namespace menu

namespace summary {
/// "Reset App…", the summary's menu line, the name set apart.
std::string reset(Text appName);
/// The summary's headline. Of one app (or none: an empty name): "App and 3 files that belong to it",
/// "...1 file...", or "App and nothing else..."; of several: "3 files that belong to them", also for 0.
/// The files are the ticked items beside the apps, not in them.
std::string line(const RemovalSummary& summary);
/// "3 apps, 1.5 MB".
std::string batchTitle(Count apps, std::int64_t bytes);
} // namespace summary

namespace ax {
/// The spoken label of a group: its name, its file count, the size, whether it is ticked.
std::string kind(RemovalKind kind, Count files, std::int64_t bytes, tessary::TickState state);
/// "App, 1.5 MB, 3 files will be removed", also for 1 file.
std::string summary(Text appName, std::int64_t bytes, Count files);
} // namespace ax

namespace done {
/// The line after a removal, naming the app when the run moved exactly one and names exactly one:
/// "App is in the Trash.", "App and 3 of its files...", or of several apps "3 apps and 12 files...";
/// any other run reads as `apps`. An entry of kind `bundle` is an app, every other an item beside it.
std::string app(const JournalRun& run);
/// "3 items are in the Trash." without an app, "1 app and 3 items...", "2 apps and 3 items...".
std::string apps(const JournalRun& run);
/// "1 thing stayed.", "3 things stayed."; when nothing stayed, "Nothing of App is left." for exactly
/// one app and "Nothing of them is left." otherwise.
std::string stayed(Names apps, Count count);
/// "1 item back", "3 items back".
std::string back(Count count);
} // namespace done

namespace result {
/// "Put back 3 items where they were."
std::string putBackDone(Count items);
/// "1 item was back in its place already.", "3 items were back in their places already."
std::string backAlready(Count items);
} // namespace result

namespace line {
/// "1 removal kept", "3 removals kept".
std::string runs(Count count);
} // namespace line

namespace busy {
/// "Moving 1 item to the Trash", "Moving 3 items to the Trash".
std::string moving(Count items);
/// "Quitting A and B".
std::string quitting(Names apps);
/// "Uninstalling App" for exactly one app, "Uninstalling 3 apps" for any other number.
std::string uninstalling(Names apps);
} // namespace busy

namespace quit {
/// "Uninstall is still moving 3 items. Quit anyway?"
std::string moving(Count items);
} // namespace quit

namespace reset {
/// "Its settings, caches and data go to the Trash (3 items, 1.5 MB)..."
std::string confirmLine(Count items, std::int64_t bytes);
} // namespace reset

namespace leftovers {
inline constexpr families::Heading gone{entries::leftovers::gone, entries::leftovers::goneNote};
inline constexpr families::Heading installers{entries::leftovers::installers, entries::leftovers::installersNote};
} // namespace leftovers

namespace sure {
/// "Move 3 items left by 1 removed app to the Trash?", "...by 2 removed apps...".
std::string title(Count items, Count apps);
/// "1.5 MB. You can put them back."
std::string line(std::int64_t bytes);
/// "App: 3 items", the name set apart (`isolated`).
std::string app(Text appName, Count items);
} // namespace sure

namespace ext {
/// "In 1 Chrome profile", "In 3 Chrome profiles".
std::string profiles(Count count, Text browser);
/// The note on a browser's sync, naming the browser three times.
std::string syncNote(Browser browser);
} // namespace ext

namespace webapp {
/// "Web app made in Chrome", or "...from example.com" when a site is given, even an empty one.
std::string line(Text browser, std::optional<Text> site);
/// The note on a web app's data, naming the browser twice.
std::string dataNote(Text browser);
} // namespace webapp

namespace games {
/// The note that a game's launcher is not told, naming the launcher by its source's group.
std::string launcherNote(AppSource source);
} // namespace games

namespace updates {
/// "1 update found", "3 updates found".
std::string found(Count count);
/// The same with the hint to tick and update.
std::string foundHint(Count count);
/// "1 app updates itself...", "3 apps update themselves...".
std::string selfUpdating(Count count);
/// "1 update feed didn't answer...", "3 update feeds didn't answer...".
std::string noAnswer(Count count);
/// "1 app Homebrew updated stays...", "3 apps Homebrew updated stay...".
std::string brewStays(Count count);
/// "The old version of 1 app is back.", "The old versions of 3 apps are back."
std::string putBack(Count count);
/// "3 apps, 1.5 MB to download"; "3 apps" alone when the size is below 1 byte.
std::string barLine(Count count, std::int64_t bytes);
/// The update button: `count` ticked updates besides macOS's, whether macOS's is ticked, and the apps
/// that must quit first.
std::string button(Count count, bool macOS, Names open);
/// Where an update finishes outside Uninstall, for the app of that name: the App Store, the app itself,
/// Terminal, or Software Update.
std::string note(UpdateFinding::Note note, Text appName);
/// Why installing the update of the app of that name failed.
std::string fail(const UpdateFailure& failure, Text appName);
/// Where installing the update of the app of that name stands; a failure gives its own text.
std::string step(const UpdateStep& step, Text appName);

inline constexpr families::UpdateRuns done;
} // namespace updates

} // namespace uninstall::Words
