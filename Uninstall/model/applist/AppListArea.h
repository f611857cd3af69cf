#pragma once

#include "TessaryUI/AppContext/AppContext.h"
#include "Uninstall/model/environment/Places.h"
#include "Uninstall/model/executor/MainExecutor.h"
#include "Uninstall/model/executor/Task.h"
#include "Uninstall/model/extensions/ExtensionsArea.h"
#include "Uninstall/model/fields/Area.h"
#include "Uninstall/model/fields/ModelFields.h"
#include "Uninstall/model/fields/ModelValues.h"
#include "UninstallCore/addons/AddOn.h"
#include "UninstallCore/applist/AppList.h"
#include "UninstallCore/catalog/AppIdentity.h"
#include "UninstallCore/catalog/LastSeen.h"
#include "UninstallCore/finder/Lookup.h"
#include "UninstallCore/finder/Matcher.h"
#include "UninstallCore/games/Game.h"
#include "UninstallCore/knownapps/KnownApps.h"
#include "UninstallCore/receipts/Receipt.h"
#include "UninstallCore/removal/Protection.h"
#include "UninstallCore/suggestions/Suggestion.h"
#include "platform/text/URL.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace uninstall {

/// The app list: loading the Mac's apps, add-ons and games, their icons, sizes and suggestion cards,
/// and what a user does to the list (ticks, hiding, the chosen app, drops).
/// Writes `list`, `installed`, `loading`, `icons`, `sizingDone`, `sizeUnknown`, `suggestions`,
/// `hidden`, `selection`, `message`, `undo`, `area` and the ticks of `leftoverPlan`.
class AppListArea {
public:
    using Context = tessary::ui::AppContext;
    using TextSet = ModelFields::TextSet;
    using Sizes = std::vector<std::tuple<ItemPath, std::optional<std::int64_t>, std::optional<LastSeen>>>;
    /// One batch of the measure of sizes: its apps' sizes and last uses, and the running apps after it.
    struct SizedBatch {
        Sizes sizes;
        TextSet running;
        bool last = false;
    };
    using IconOverride = std::function<std::optional<AppIcon>(const ItemPath&)>;

    /// The Defaults key of the hidden apps' identifiers.
    static constexpr std::string_view hiddenKey = "ignored.ids";

    AppListArea(std::shared_ptr<const Context> context, Places env, std::shared_ptr<MainExecutor> main,
                ModelFields& fields, ExtensionsArea& extensions);
    AppListArea(const AppListArea&) = delete;
    AppListArea& operator=(const AppListArea&) = delete;

    /// The area as its background jobs hold it, sharing the model's life.
    void adopt(std::weak_ptr<AppListArea> self) { self_ = std::move(self); }

    // What the area asks of the areas above it.
    /// Switches the shown area as the model does, remembering the one it leaves.
    std::function<void(Area)> setArea;
    /// Called once a load published its list, before its waiters run: what a new list starts elsewhere.
    std::function<void()> onLoaded;
    /// Called when the chosen app changed while no app is ticked, with the new choice.
    std::function<void(std::optional<ItemPath>)> onChosen;
    /// Shows what an app lying in a Trash left, as the way in of a trashed app does.
    std::function<void(ItemPath)> openTrashed;

    // Loading the list and keeping it current.

    /// Reads the Mac's apps, add-ons, games, extensions and receipts on background jobs, one after the
    /// other, and publishes the new list; then starts icons, sizes and `onLoaded`. Each load takes a
    /// number: only a load that no newer one has overtaken publishes, `loading` stays true until the
    /// newest has, and `done` runs once the newest load has published. Nothing in it fails.
    void load(std::function<void()> done = {});
    /// Stores and publishes a new app list.
    void publishList(AppList next);
    /// Applies `hidden` to the list, publishes it, and stores `hidden` sorted under `hiddenKey`.
    void saveHidden();
    /// The list with the open apps the environment gives now.
    void refreshOpenApps();
    /// Finds the icons of the rows and extensions not yet known, 12 at a time, off the main queue.
    void loadIcons();
    /// Measures sizes and last use, 8 apps at a time, each job under its time limit.
    void measureSizes();
    /// Rebuilds the suggestion cards from the leftovers, the rows and the running apps.
    void refreshSuggestions();
    /// The suggestion cards of the rows, hidden apps and running apps, with these leftover cards'
    /// matches: the sure leftovers, and the other leftovers without them.
    std::vector<Suggestion> suggestionCards(const MatchList& sure, const MatchList& other) const;
    /// The override's icon, else the loaded one, else the shared placeholder.
    AppIcon icon(const ItemPath& path) const;
    /// An app bundle's icon: the file its Info.plist names in Contents/Resources, read through `fs`;
    /// the placeholder for a name that would leave that folder, a link on the way, or no such file.
    static AppIcon bundleIcon(const FileSystem& fs, const ItemPath& bundle);
    /// The matcher of every file search: the lookup's, over `fs` and the clock of now, else a new one.
    Matcher makeMatcher(FileSystemRef fs = nullptr) const;
    /// What may not go, for the apps hidden now.
    Protection protection() const;
    /// Whether the extensions area shown should give way to the apps: it goes with its last extension,
    /// but not from under its result, which stays until Done.
    bool extensionsAreaGoes() const;

    // What a user does to the list.

    /// Takes dropped or opened app bundles: one is chosen, several are ticked. Before the first load it
    /// loads first. Anything that is not a readable local app bundle gives "drop.notAnApp"; an app in
    /// a Trash is not listed, and shows what it left (`openTrashed`).
    void take(const std::vector<platform::URL>& urls);
    // The operations below take their arguments by value: a view may hand over a row of the list they
    // replace.

    /// Ticks an app that protection allows, or unticks a ticked one.
    void toggleTick(ItemPath path);
    void untick(ItemPath path);
    /// Unticks all apps and clears the choice; nothing when none is ticked.
    void clearTicks();
    /// Ticks every shown app protection allows, or every leftover while the leftovers area shows.
    void tickAllShown();
    void untickAll();
    /// Hides an app from the list, with an undo that shows it again.
    void hide(AppIdentity app);
    void unhide(const std::string& lowerID);
    /// The row of the chosen app, shown or not.
    std::optional<AppRow> selectedRow() const;
    /// Follows a new choice: a result of the apps area goes, and with nothing ticked `onChosen` runs.
    void setSelection(const std::optional<ItemPath>& previous);

    // What the last load found.

    /// Whether a load has published since the model was made.
    bool loadedOnce() const { return loadedOnce_; }
    /// For a list published without a load, as a scene of the views lays one.
    void setLoadedOnce(bool loaded) { loadedOnce_ = loaded; }
    /// Whether the last load could read the apps' containers; searches then look in them.
    bool readsContainers() const { return readsContainers_; }
    /// Stands in for what a load reads, until the next load.
    void setReadsContainers(bool reads) { readsContainers_ = reads; }
    /// The add-ons the last load found, by path.
    const std::map<ItemPath, AddOn>& addOns() const { return addOns_; }
    /// Stands in for the add-ons a load finds, until the next load.
    void setAddOns(std::map<ItemPath, AddOn> addOns) { addOns_ = std::move(addOns); }
    /// The games the last load found, by folder.
    const std::map<ItemPath, Game>& games() const { return games_; }
    /// The installer receipts the last load read.
    const std::vector<Receipt>& receipts() const { return receipts_; }
    /// Bundle paths, as texts, of the apps with a running process, as the last measure found them.
    const TextSet& running() const { return running_; }
    const KnownApps& knownApps() const { return knownApps_; }
    /// The lookup the last load made; none before it.
    const std::shared_ptr<Lookup>& lookup() const { return lookup_; }
    /// Raised by every load; only the load holding the newest number publishes.
    std::int64_t loadNumber() const { return loadNumber_; }
    /// The running measure of sizes; none before the first.
    const std::optional<Task>& sizing() const { return sizing_; }
    /// Cancels the running measure of sizes, if any; it then never answers.
    void stopSizing();
    /// The running search for icons; none before the first.
    const std::optional<Task>& iconTask() const { return iconTask_; }
    /// Replaces the icon lookup while set and answering; no icons load while it is set.
    const IconOverride& iconOverride() const { return iconOverride_; }
    void setIconOverride(IconOverride given) { iconOverride_ = std::move(given); }

    /// What the background steps of one load found.
    struct LoadResult;

private:
    void finishLoad(std::int64_t number, std::shared_ptr<LoadResult> found);
    void applySizes(std::vector<SizedBatch> batches);

    std::shared_ptr<const Context> context_;
    Places env_;
    std::shared_ptr<MainExecutor> main_;
    ModelFields& fields_;
    ExtensionsArea& extensions_;
    std::weak_ptr<AppListArea> self_;

    bool loadedOnce_ = false;
    bool readsContainers_ = false;
    std::map<ItemPath, AddOn> addOns_;
    std::map<ItemPath, Game> games_;
    std::vector<Receipt> receipts_;
    TextSet running_;
    KnownApps knownApps_;
    std::shared_ptr<Lookup> lookup_;
    IconOverride iconOverride_;
    std::optional<Task> sizing_;
    std::optional<Task> iconTask_;
    std::int64_t loadNumber_ = 0;
    std::vector<std::function<void()>> loadWaiters_;
    std::int64_t iconNumber_ = 0;
    std::int64_t sizingNumber_ = 0;
};

} // namespace uninstall
