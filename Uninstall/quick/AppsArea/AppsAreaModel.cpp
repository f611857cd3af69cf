/*
 * Keeps a copy of the model's state in the form QML binds to, and passes the user's acts back to
 * the model. Acts leave the copied values alone: they change the model, whose watched fields then
 * bring a `refresh`, which reads everything again. `refresh` builds the menus, the tick line and
 * the rows in one go, hands the rows to `rows_` and ends with `changed`; the menus have a signal
 * of their own. What is costly to rebuild, the Show menu and the protection's answers, is kept
 * between refreshes with the inputs it came from.
 */
#include "Uninstall/quick/AppsArea/AppsAreaModel.h"

#include "TessaryKit/text/Copy.h"
#include "TessaryUI/quick/ListPieces/SelectableList.h"
#include "Uninstall/model/state/UninstallModel.h"
#include "Uninstall/quick/Executor/Text.h"
#include "Uninstall/views/AppRow/AppRow.h"
#include "Uninstall/views/AppsArea/AppsArea.h"
#include "UninstallCore/words/Words.h"

#include <QStringList>

#include <algorithm>

#include <unordered_map>

namespace uninstall::quick {

// `model_` is initialised before `watch_`, which needs it, and the first refresh waits for the
// body, when `rows_` exists. A model field that `refresh` starts to read belongs in this list, or
// its change alone would bring no refresh.
AppsAreaModel::AppsAreaModel(std::shared_ptr<UninstallModel> model, QObject* parent)
    : QObject(parent),
      model_(std::move(model)),
      // The add-ons come with each load of the catalog.
      watch_(*model_, this,
             {Field::list, Field::loading, Field::result, Field::selection, Field::hidden, Field::sizeUnknown,
              Field::icons, Field::installed, Field::focus},
             [this] { refresh(); }),
      rows_(this)
{
    refresh();
}

// The ids are the raw values that `chooseSort` turns back into a sort, and `sortLabels` gives the
// same ids in the same order.
QStringList AppsAreaModel::sortChoices() const
{
    QStringList choices;
    for (const auto& [sort, label] : views::sortEntries())
        choices.push_back(qtext(rawValue(sort)));
    return choices;
}

QList<ChoiceLabelData> AppsAreaModel::sortLabels() const
{
    QList<ChoiceLabelData> labels;
    for (const auto& [sort, label] : views::sortEntries())
        labels.push_back({.id = qtext(rawValue(sort)), .label = qtext(label)});
    return labels;
}

// The property is CONSTANT, so bindings do not read it again: only words that stay the same while
// the window lives belong here.
AppsAreaTexts AppsAreaModel::texts() const
{
    return {.search = qtext(Words::list::search()),
            .show = qtext(Words::show::menu()),
            .sort = qtext(Words::sort.title()),
            .list = qtext(Words::list::title()),
            .loading = qtext(Words::list::loading()),
            .nothing = qtext(tessary::Copy::Find::nothing()),
            .nothingLine = qtext(tessary::Copy::Find::nothingLine()),
            .clear = qtext(tessary::Copy::Find::clear()),
            .tickAllShown = qtext(tessary::Copy::Ticks::allShown()),
            .untickAll = qtext(tessary::Copy::Ticks::none()),
            .open = qtext(Words::detail::open()),
            .showInFinder = qtext(Words::detail::showInFinder()),
            .hide = qtext(Words::ignore::hide()),
            .tick = qtext(Words::detail::tickAction())};
}

void AppsAreaModel::setSearch(const QString& text)
{
    // Text the list already has is not written again, so a field that reports back the value it
    // was just given causes no further write.
    if (text.toStdString() != model_->list().search())
        views::writeSearch(*model_, text.toStdString());
}

void AppsAreaModel::chooseShow(const QString& id)
{
    // An id that names no choice changes nothing.
    if (const auto choice = views::ShowChoice::named(id.toStdString()))
        views::writeShow(*model_, *choice);
}

void AppsAreaModel::chooseSort(const QString& id)
{
    if (const auto sort = sortNamed(id.toStdString()))
        views::writeSort(*model_, *sort);
}

void AppsAreaModel::clearSearch() { views::clearSearch(*model_); }

void AppsAreaModel::findTaken()
{
    // The wish is cleared only while it still stands, so that a focus set elsewhere in the
    // meantime is not overwritten. With the focus on the list, `findWanted` turns false at the
    // next refresh.
    if (model_->focus() == Focus::find)
        model_->focus.set(Focus::list);
}
void AppsAreaModel::tickAllShown() { model_->tickAllShown(); }
void AppsAreaModel::untickAll() { model_->clearTicks(); }

bool AppsAreaModel::pressKey(int key, int modifiers)
{
    // A key that means nothing to a list is answered with false, as not taken, and never reaches
    // the model.
    const auto listKey = tessary::ui::quick::listKey(key);
    if (!listKey)
        return false;
    return views::pressAppListKey(*model_, *listKey, (modifiers & Qt::ShiftModifier) != 0,
                                  (modifiers & Qt::ControlModifier) != 0);
}

void AppsAreaModel::clickRow(const QString& path, int modifiers)
{
    views::clickRow(*model_, ItemPath(path.toStdString()), (modifiers & Qt::ShiftModifier) != 0,
                    (modifiers & Qt::ControlModifier) != 0);
}

void AppsAreaModel::toggleTick(const QString& path) { model_->toggleTick(ItemPath(path.toStdString())); }
void AppsAreaModel::openApp(const QString& path) { views::openApp(*model_, ItemPath(path.toStdString())); }
void AppsAreaModel::revealApp(const QString& path) { views::revealApp(*model_, ItemPath(path.toStdString())); }
void AppsAreaModel::hideApp(const QString& path) { views::hideApp(*model_, ItemPath(path.toStdString())); }

// Rebuilds the Show menu only when something it was built from differs from `menuBasis_`. Rows are
// compared in order, so the same apps in another order rebuild it too.
void AppsAreaModel::refreshMenus(const AppList& list)
{
    // The menu counts apps by source, maker and last use: a size arriving leaves it as it was. The rows
    // it was built from are the list's own, shared and never changed: rows still shared are the same.
    const auto sameApps = [](const std::vector<AppRow>& kept, const std::vector<AppRow>& rows) {
        return &kept == &rows || std::ranges::equal(kept, rows, [](const AppRow& a, const AppRow& b) {
            return a.identity == b.identity && a.lastSeen == b.lastSeen;
        });
    };
    if (menuBasis_ && sameApps(*menuBasis_->rows, list.rows()) && menuBasis_->ignored == list.ignored() &&
        menuBasis_->showApple == list.showApple() && menuBasis_->open == list.open() && menuBasis_->now == list.now()) {
        // Alike, the list's newer rows stand for the basis from now on, and the older ones may go.
        menuBasis_->rows = list.sharedRows();
        return;
    }
    // The basis shares ownership of the rows, so they stay alive for the next comparison even
    // after the list has moved on to others.
    menuBasis_ = MenuBasis{.rows = list.sharedRows(),
                           .ignored = list.ignored(),
                           .showApple = list.showApple(),
                           .open = list.open(),
                           .now = list.now()};
    // Labels of all sections go into one flat list, found by id, while each section holds only its
    // ids.
    QList<ShowSectionData> sections;
    QList<ChoiceLabelData> labels;
    for (const views::ShowSection& section : views::showSections(list)) {
        QStringList choices;
        for (const views::ShowEntry& entry : section.entries) {
            const QString id = qtext(entry.choice.id());
            choices.push_back(id);
            labels.push_back({.id = id, .label = qtext(entry.label)});
        }
        sections.push_back({.titled = section.heading.has_value(),
                            .title = section.heading ? qtext(*section.heading) : QString(),
                            .choices = choices});
    }
    showSections_ = std::move(sections);
    showLabels_ = std::move(labels);
    emit menusChanged();
}

void AppsAreaModel::refresh()
{
    const UninstallModel& model = *model_;
    const AppList& list = model.list();
    // The shown paths in order are the tick selection's rows, which every write of the list keeps: the
    // rows are looked up by path rather than filtered and sorted again.
    const auto& shownPaths = list.ticks().rows();
    // The pointers reach into the list's own rows and serve this refresh only; `rows_` copies what
    // it needs. Should two rows have the same path, the first stands.
    std::unordered_map<ItemPath, const AppRow*> byPath;
    byPath.reserve(list.rows().size());
    for (const AppRow& row : list.rows())
        byPath.try_emplace(row.id(), &row);

    body_ = [&] {
        switch (views::sidebarBody(model.loading(), list.rows().size(), shownPaths.size())) {
        case views::SidebarBody::loading:
            return QStringLiteral("loading");
        case views::SidebarBody::nothingToShow:
            return QStringLiteral("nothing");
        case views::SidebarBody::list:
            break;
        }
        return QStringLiteral("list");
    }();
    showsResult_ = model.result() && model.result()->area == Area::apps;
    search_ = qtext(list.search());
    // Without a tick line the count is empty and ticking all is not offered, so nothing of an
    // earlier line remains.
    const auto tickLine = views::tickLine(list);
    tickLineShown_ = tickLine.has_value();
    tickCount_ = tickLine ? qtext(tickLine->count) : QString();
    tickAllShownOffered_ = tickLine && tickLine->tickAllShown;
    sortSelection_ = qtext(std::string(rawValue(list.sort())));
    selectionPath_ = model.selection() ? qtext(model.selection()->string()) : QString();
    findWanted_ = model.focus() == Focus::find;

    // Comes before the label check below, because a rebuild replaces `showLabels_` and with it any
    // label added there.
    refreshMenus(list);
    const views::ShowChoice current = views::ShowChoice::reading(list.group());
    showSelection_ = qtext(current.id());
    // The current choice may have no entry in the menu. Its label is then added to the labels
    // alone, not to a section, so the choice can be named without being offered. Looking for the
    // id first keeps it from being added at each refresh.
    if (std::ranges::none_of(showLabels_, [&](const ChoiceLabelData& entry) { return entry.id == showSelection_; })) {
        showLabels_.push_back({.id = showSelection_, .label = qtext(views::showLabel(current, list))});
        emit menusChanged();
    }

    // The protection's answer for an app changes only with the app or with the hidden apps: it is kept
    // from one refresh to the next, so that a size arriving asks nothing of the rows it leaves alone.
    if (!allowedFor_ || allowedFor_->hidden != model.hidden())
        allowedFor_ = Allowed{.hidden = model.hidden(), .protection = views::protectionOf(model), .byApp = {}};
    const auto allowed = [this](const AppRow& row) {
        // A path met for the first time gets an empty entry here, which the next line fills. A
        // kept answer holds only for the identity it was given for: when another app stands at the
        // same path, the protection is asked again.
        auto& known = allowedFor_->byApp[row.id()];
        if (!known || known->first != row.identity)
            known = std::pair(row.identity, !allowedFor_->protection.refusalFor(row.identity));
        return known->second;
    };
    // While anything is ticked no row shows as selected, though `selectionPath_` still names the
    // chosen app.
    const bool anyTicked = !list.tickedPaths().empty();
    const auto keyRow = views::keyRow(list, model.selection());
    keyRow_ = -1;
    std::vector<AppRowsModel::Shown> entries;
    entries.reserve(shownPaths.size());
    for (const ItemPath& path : shownPaths) {
        const auto found = byPath.find(path);
        if (found == byPath.end())
            continue;
        const AppRow& row = *found->second;
        // Counted by the entries made so far, not by the place in `shownPaths`, since paths
        // without a row are skipped: with A, X, B shown and no row for X, a key row of B gives 1,
        // not 2.
        if (keyRow == path)
            keyRow_ = static_cast<int>(entries.size());
        AppRowsModel::Shown entry{.row = &row,
                                  .state = {.now = list.now(),
                                            .open = list.open().contains(path),
                                            .sizeUnknown = model.sizeUnknown().contains(path),
                                            .ticked = list.tickedPaths().contains(path),
                                            .allowed = allowed(row),
                                            .selected = !anyTicked && model.selection() == path},
                                  .icon = model.icon(path).file};
        if (const auto addOn = model.appList().addOns().find(path); addOn != model.appList().addOns().end())
            entry.state.addOn = addOn->second;
        entries.push_back(std::move(entry));
    }
    // The rows go in before `changed` is sent, so that a binding reading `keyRow` finds the rows
    // it counts.
    rows_.apply(entries);
    emit changed();
}

} // namespace uninstall::quick
