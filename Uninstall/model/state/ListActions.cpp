/*
 * Handles what the user does to the app list: dropping apps on it, ticking, hiding and selecting.
 * A change of rows or ticks copies the published list, edits the copy and publishes it whole, so
 * that the write hook can compare old and new and start the file search. Ticks take precedence
 * over the selection: while an app is ticked, a new selection starts no search. In the leftovers
 * area, ticking or unticking all works on that area's plan instead.
 */
#include "Uninstall/model/state/UninstallModel.h"

#include "UninstallCore/catalog/BundleReader.h"
#include "UninstallCore/removal/Protection.h"
#include "UninstallCore/words/Words.h"
#include "platform/text/FileNames.h"

#include <algorithm>
#include <cctype>

namespace uninstall {

namespace {

// Works byte by byte; the cast to unsigned char is needed because std::tolower is undefined for
// negative values other than EOF.
std::string lowerCased(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

void UninstallModel::take(const std::vector<platform::URL>& urls)
{
    // The drop is kept until the first load is done and then taken from the start, which relies on
    // `loadedOnce` being set before the callback runs.
    if (!loadedOnce) {
        const std::weak_ptr<UninstallModel> weak = weak_from_this();
        load([weak, urls] {
            if (const auto model = weak.lock())
                model->take(urls);
        });
        return;
    }

    const BundleReader reader{.fs = env_.fs(), .signatures = env_.signatures(), .roots = env_.roots()};
    std::vector<ItemPath> taken;
    for (const auto& url : urls) {
        // Only a local file is read: any other URL names nothing on this Mac.
        const auto filePath = url.filePath();
        if (!filePath || !filePath->starts_with('/')) {
            message.set(Words::drop::notAnApp());
            continue;
        }
        const ItemPath path(*filePath);
        if (lowerCased(platform::pathExtension(path.name())) != "app") {
            message.set(Words::drop::notAnApp());
            continue;
        }
        const auto identity = reader.read(path);
        if (!identity) {
            message.set(Words::drop::notAnApp());
            continue;
        }
        const auto& rows = list().rows();
        // An app outside the list gets a row. The list is published inside the loop, so the same
        // path given twice finds its row the second time and adds none.
        if (std::none_of(rows.begin(), rows.end(), [&](const AppRow& row) { return row.id() == path; })) {
            auto grown = rows;
            grown.emplace_back(*identity);
            AppList next = list();
            next.setRows(std::move(grown));
            publishList(std::move(next));
        }
        taken.push_back(path);
    }
    if (taken.empty())
        return;

    area.set(Area::apps);
    // The ticks go first: with any left, the selection hook would return before searching the
    // files.
    if (taken.size() == 1) {
        AppList next = list();
        next.untickAll();
        next.prune();
        publishList(std::move(next));
        selection.set(taken.front());
        return;
    }
    AppList next = list();
    next.setSearch("");
    next.prune();
    publishList(next);
    next.setGroup(AppList::Group::all());
    next.prune();
    publishList(std::move(next));
    // Toggling would untick an app that is already ticked, or one that was dropped twice, hence
    // the test.
    for (const auto& path : taken)
        if (!list().tickedPaths().contains(path))
            toggleTick(path);
}

void UninstallModel::toggleTick(ItemPath path)
{
    // Only ticking is tested for protection; an app that is already ticked can be unticked
    // regardless.
    if (!list().tickedPaths().contains(path)) {
        const auto& rows = list().rows();
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const AppRow& r) { return r.id() == path; });
        if (row != rows.end() && protection().refusalFor(row->identity))
            return;
    }
    AppList next = list();
    next.toggleTick(path);
    publishList(std::move(next));
}

void UninstallModel::untick(ItemPath path)
{
    if (!list().tickedPaths().contains(path))
        return;
    AppList next = list();
    next.toggleTick(path);
    publishList(std::move(next));
}

void UninstallModel::clearTicks()
{
    if (list().tickedPaths().empty())
        return;
    AppList next = list();
    next.untickAll();
    next.prune();
    publishList(std::move(next));
    selection.set(std::nullopt);
}

void UninstallModel::tickAllShown()
{
    if (area() == Area::leftovers) {
        if (!working() && leftoverPlan()) {
            auto next = *leftoverPlan();
            next.tickAll(true);
            leftoverPlan.set(std::move(next));
        }
        return;
    }
    setArea(Area::apps);
    const auto protection = this->protection();
    // The tick selection's rows are the shown paths: asking it spares sorting the rows again.
    const auto& ticks = list().ticks();
    // The paths `tickAll` may pick: shown and not refused. With ten rows, six of them shown and
    // one of those refused, it holds five.
    std::unordered_set<ItemPath> allowed;
    for (const auto& row : list().rows())
        if (ticks.isShown(row.id()) && !protection.refusalFor(row.identity))
            allowed.insert(row.id());
    AppList next = list();
    next.tickAll([&](const ItemPath& path) { return allowed.contains(path); });
    publishList(std::move(next));
}

void UninstallModel::untickAll()
{
    if (area() == Area::leftovers) {
        if (!working() && leftoverPlan()) {
            auto next = *leftoverPlan();
            next.tickAll(false);
            leftoverPlan.set(std::move(next));
        }
        return;
    }
    clearTicks();
}

void UninstallModel::hide(AppIdentity app)
{
    // The hidden set is keyed by the lower-case bundle ID, and `unhide` erases exactly the text it
    // gets, so the undo step captures this form.
    const std::string id = lowerCased(app.bundleID);
    auto next = hidden();
    next.insert(id);
    hidden.set(std::move(next)); // its write hook applies and stores the set
    if (selection() == app.path)
        selection.set(std::nullopt);
    const std::weak_ptr<UninstallModel> weak = weak_from_this();
    undo.set(tessary::ui::UndoNote(Words::note.hidden(app.displayName.value_or(app.name)), [weak, id] {
        if (const auto model = weak.lock())
            model->unhide(id);
    }));
}

void UninstallModel::unhide(const std::string& lowerID)
{
    auto next = hidden();
    next.erase(lowerID);
    hidden.set(std::move(next));
}

// Returns a copy, so the row stays valid after the list is replaced; empty if nothing is selected
// or the selected path has no row.
std::optional<AppRow> UninstallModel::selectedRow() const
{
    if (!selection())
        return std::nullopt;
    const auto& rows = list().rows();
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const AppRow& r) { return r.id() == *selection(); });
    if (row == rows.end())
        return std::nullopt;
    return *row;
}

// Runs after the selection was written, with the value it had before. A real change also clears
// the result of the last app removal, even while ticks hold back the search.
void UninstallModel::setSelection(const std::optional<ItemPath>& previous)
{
    if (selection() == previous)
        return;
    if (result() && result()->area == Area::apps)
        result.set(std::nullopt);
    if (!list().tickedPaths().empty())
        return;
    findFiles(selection());
}

} // namespace uninstall
