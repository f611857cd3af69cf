/*
 * Carries out what the user does to the app list: handing in apps as URLs, ticking, hiding and
 * selecting. The shared state is `fields_`; a change copies `fields_.list()`, alters the copy and
 * gives it to `publishList`. Taking apps needs a finished load, so `take` waits behind `load`
 * until there has been one. Ticking asks the protection rules, in `toggleTick` and `tickAllShown`,
 * while unticking does not. In the leftovers area, ticking or unticking everything changes the
 * leftover plan instead of the list.
 */
#include "Uninstall/model/applist/AppListArea.h"

#include "UninstallCore/catalog/BundleReader.h"
#include "UninstallCore/removal/Protection.h"
#include "UninstallCore/words/Words.h"
#include "platform/system/ProcessInfo.h"
#include "platform/text/FileNames.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace uninstall {

namespace {

// Works byte by byte. The parameter is `unsigned char` because `std::tolower` is undefined for the
// negative values that bytes above 127 become where `char` is signed.
std::string lowerCased(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Whether the path lies in one of the user's Trash folders, at any depth: the home's, or a volume's
// ".Trashes/<uid>".
bool inATrash(const ItemPath& path, const Roots& roots, std::uint32_t uid)
{
    if (path.isInside(roots.trash()))
        return true;
    const std::string user = std::to_string(uid);
    // Climbs from the item's parent towards the root and needs both names in a row. With uid 501,
    // `/Volumes/Disk/.Trashes/501/Old/Some.app` fails at `Old` and matches at `501`; with uid 502
    // it climbs to the root without a match.
    for (ItemPath folder = path.parent(); !folder.isRoot(); folder = folder.parent())
        if (folder.name() == user && folder.parent().name() == ".Trashes")
            return true;
    return false;
}

} // namespace

void AppListArea::take(const std::vector<platform::URL>& urls)
{
    // Before the first load there are no scanned rows to compare with, so the whole call is
    // repeated once that load is done.
    if (!loadedOnce_) {
        const std::weak_ptr<AppListArea> weak = self_;
        load([weak, urls] {
            if (const auto area = weak.lock())
                area->take(urls);
        });
        return;
    }

    const BundleReader reader{.fs = env_.fs(), .signatures = env_.signatures(), .roots = env_.roots()};
    std::vector<ItemPath> taken;
    std::vector<ItemPath> trashed;
    for (const auto& url : urls) {
        // Only a local file is read: any other URL names nothing on this Mac.
        const auto filePath = url.filePath();
        if (!filePath || !filePath->starts_with('/')) {
            fields_.message.set(Words::drop::notAnApp());
            continue;
        }
        const ItemPath path(*filePath);
        // An app that is not of this Mac names none on it: the local Library lies at the Mac's top.
        if (hasDotParts(path.string()) || !path.isInside(env_.roots().localLibrary.parent()) ||
            lowerCased(platform::pathExtension(path.name())) != "app") {
            fields_.message.set(Words::drop::notAnApp());
            continue;
        }
        // An app in the Trash is installed no more: it shows what it left, as the Trash watcher's
        // notice shows it, once the apps handed in with it are taken.
        if (inATrash(path, env_.roots(), platform::process::userID())) {
            trashed.push_back(path);
            continue;
        }
        const auto identity = reader.read(path);
        if (!identity) {
            fields_.message.set(Words::drop::notAnApp());
            continue;
        }
        const auto& rows = fields_.list().rows();
        // An app the scan did not list gets a row of its own; one already listed keeps its row and
        // any size measured for it.
        if (std::none_of(rows.begin(), rows.end(), [&](const AppRow& row) { return row.id() == path; })) {
            auto grown = rows;
            grown.emplace_back(*identity);
            AppList next = fields_.list();
            next.setRows(std::move(grown));
            publishList(std::move(next));
        }
        taken.push_back(path);
    }
    const auto showTrashed = [this, &trashed] {
        if (openTrashed)
            for (const auto& path : trashed)
                openTrashed(path);
    };
    if (taken.empty()) {
        showTrashed();
        return;
    }

    fields_.area.set(Area::apps);
    // One app is selected rather than ticked. The ticks go first because `setSelection` does not
    // reach `onChosen` while any are left.
    if (taken.size() == 1) {
        AppList next = fields_.list();
        next.untickAll();
        next.prune();
        publishList(std::move(next));
        fields_.selection.set(taken.front());
        showTrashed();
        return;
    }
    AppList next = fields_.list();
    next.setSearch("");
    next.prune();
    publishList(next);
    next.setGroup(AppList::Group::all());
    next.prune();
    publishList(std::move(next));
    // `toggleTick` would untick an app that is already ticked, so those are passed over. The list
    // is read afresh on each turn, so a file handed in twice is not unticked by its second turn.
    for (const auto& path : taken)
        if (!fields_.list().tickedPaths().contains(path))
            toggleTick(path);
    showTrashed();
}

void AppListArea::toggleTick(ItemPath path)
{
    // Protection is asked just when a tick would be set, so a tick can be taken off whatever the
    // rules say.
    if (!fields_.list().tickedPaths().contains(path)) {
        const auto& rows = fields_.list().rows();
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const AppRow& r) { return r.id() == path; });
        if (row != rows.end() && protection().refusalFor(row->identity))
            return;
    }
    AppList next = fields_.list();
    next.toggleTick(path);
    publishList(std::move(next));
}

void AppListArea::untick(ItemPath path)
{
    if (!fields_.list().tickedPaths().contains(path))
        return;
    AppList next = fields_.list();
    next.toggleTick(path);
    publishList(std::move(next));
}

void AppListArea::clearTicks()
{
    // Without ticks this returns early and leaves the selection alone; otherwise the selection is
    // cleared along with them.
    if (fields_.list().tickedPaths().empty())
        return;
    AppList next = fields_.list();
    next.untickAll();
    next.prune();
    publishList(std::move(next));
    fields_.selection.set(std::nullopt);
}

void AppListArea::tickAllShown()
{
    if (fields_.area() == Area::leftovers) {
        if (!fields_.working() && fields_.leftoverPlan()) {
            auto next = *fields_.leftoverPlan();
            next.tickAll(true);
            fields_.leftoverPlan.set(std::move(next));
        }
        return;
    }
    setArea(Area::apps);
    const auto protection = this->protection();
    // The tick selection's rows are the shown paths: asking it spares sorting the rows again.
    const auto& ticks = fields_.list().ticks();
    std::unordered_set<ItemPath> allowed;
    for (const auto& row : fields_.list().rows())
        if (ticks.isShown(row.id()) && !protection.refusalFor(row.identity))
            allowed.insert(row.id());
    AppList next = fields_.list();
    next.tickAll([&](const ItemPath& path) { return allowed.contains(path); });
    publishList(std::move(next));
}

void AppListArea::untickAll()
{
    if (fields_.area() == Area::leftovers) {
        if (!fields_.working() && fields_.leftoverPlan()) {
            auto next = *fields_.leftoverPlan();
            next.tickAll(false);
            fields_.leftoverPlan.set(std::move(next));
        }
        return;
    }
    clearTicks();
}

void AppListArea::hide(AppIdentity app)
{
    // The lower-cased identifier is the key in the hidden set, so `unhide` must be given the same
    // form, as the undo note does.
    const std::string id = lowerCased(app.bundleID);
    auto next = fields_.hidden();
    next.insert(id);
    fields_.hidden.set(std::move(next)); // its write hook applies and stores the set
    if (fields_.selection() == app.path)
        fields_.selection.set(std::nullopt);
    const std::weak_ptr<AppListArea> weak = self_;
    fields_.undo.set(tessary::ui::UndoNote(Words::note.hidden(app.displayName.value_or(app.name)), [weak, id] {
        if (const auto area = weak.lock())
            area->unhide(id);
    }));
}

void AppListArea::unhide(const std::string& lowerID)
{
    auto next = fields_.hidden();
    next.erase(lowerID);
    fields_.hidden.set(std::move(next));
}

// Gives a copy of the row. A selected path that has no row in the list gives nothing.
std::optional<AppRow> AppListArea::selectedRow() const
{
    if (!fields_.selection())
        return std::nullopt;
    const auto& rows = fields_.list().rows();
    const auto row =
        std::find_if(rows.begin(), rows.end(), [&](const AppRow& r) { return r.id() == *fields_.selection(); });
    if (row == rows.end())
        return std::nullopt;
    return *row;
}

// Answers a selection already stored in `fields_`, with `previous` as the value to compare it
// with. A result of the apps area is cleared whether or not anything is ticked; `onChosen` is
// called, also for an emptied selection, when nothing is.
void AppListArea::setSelection(const std::optional<ItemPath>& previous)
{
    if (fields_.selection() == previous)
        return;
    if (fields_.result() && fields_.result()->area == Area::apps)
        fields_.result.set(std::nullopt);
    if (!fields_.list().tickedPaths().empty())
        return;
    if (onChosen)
        onChosen(fields_.selection());
}

} // namespace uninstall
