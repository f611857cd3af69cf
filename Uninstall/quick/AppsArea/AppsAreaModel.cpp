#include "Uninstall/quick/AppsArea/AppsAreaModel.h"

#include "TessaryKit/text/Copy.h"
#include "TessaryUI/quick/ListPieces/SelectableList.h"
#include "Uninstall/model/state/UninstallModel.h"
#include "Uninstall/views/AppRow/AppRow.h"
#include "Uninstall/views/AppsArea/AppsArea.h"
#include "UninstallCore/words/Words.h"

#include <QStringList>

#include <unordered_map>

namespace uninstall::quick {

namespace {

QString areaText(const std::string& text) { return QString::fromStdString(text); }

} // namespace

AppsAreaModel::AppsAreaModel(std::shared_ptr<UninstallModel> model, QObject* parent)
    : QObject(parent), model_(std::move(model)), rows_(this)
{
    listener_ = model_->fields().listen([this](Field) {
        // The hub speaks before the write; the refresh reads after the whole step has written.
        if (pending_)
            return;
        pending_ = true;
        QMetaObject::invokeMethod(this, &AppsAreaModel::refresh, Qt::QueuedConnection);
    });
    refresh();
}

AppsAreaModel::~AppsAreaModel() { model_->fields().ignore(listener_); }

QVariantList AppsAreaModel::sortChoices() const
{
    QVariantList choices;
    for (const auto& [sort, label] : views::sortEntries())
        choices.push_back(areaText(std::string(rawValue(sort))));
    return choices;
}

QVariantMap AppsAreaModel::sortLabels() const
{
    QVariantMap labels;
    for (const auto& [sort, label] : views::sortEntries())
        labels.insert(areaText(std::string(rawValue(sort))), areaText(label));
    return labels;
}

QVariantMap AppsAreaModel::texts() const
{
    return {
        {QStringLiteral("search"), areaText(Words::list::search())},
        {QStringLiteral("show"), areaText(Words::show::menu())},
        {QStringLiteral("sort"), areaText(Words::sort.title())},
        {QStringLiteral("list"), areaText(Words::list::title())},
        {QStringLiteral("loading"), areaText(Words::list::loading())},
        {QStringLiteral("nothing"), areaText(tessary::Copy::Find::nothing())},
        {QStringLiteral("nothingLine"), areaText(tessary::Copy::Find::nothingLine())},
        {QStringLiteral("clear"), areaText(tessary::Copy::Find::clear())},
        {QStringLiteral("tickAllShown"), areaText(tessary::Copy::Ticks::allShown())},
        {QStringLiteral("untickAll"), areaText(tessary::Copy::Ticks::none())},
        {QStringLiteral("open"), areaText(Words::detail::open())},
        {QStringLiteral("showInFinder"), areaText(Words::detail::showInFinder())},
        {QStringLiteral("hide"), areaText(Words::ignore::hide())},
        {QStringLiteral("tick"), areaText(Words::detail::tickAction())},
    };
}

void AppsAreaModel::setSearch(const QString& text)
{
    if (text.toStdString() != model_->list().search())
        views::writeSearch(*model_, text.toStdString());
}

void AppsAreaModel::chooseShow(const QString& id)
{
    if (const auto choice = views::ShowChoice::named(id.toStdString()))
        views::writeShow(*model_, *choice);
}

void AppsAreaModel::chooseSort(const QString& id)
{
    if (const auto sort = sortNamed(id.toStdString()))
        views::writeSort(*model_, *sort);
}

void AppsAreaModel::clearSearch() { views::clearSearch(*model_); }
void AppsAreaModel::tickAllShown() { model_->tickAllShown(); }
void AppsAreaModel::untickAll() { model_->clearTicks(); }

bool AppsAreaModel::pressKey(int key, int modifiers)
{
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

void AppsAreaModel::refreshMenus(const AppList& list)
{
    if (menuBasis_ && menuBasis_->rows == list.rows() && menuBasis_->ignored == list.ignored() &&
        menuBasis_->showApple == list.showApple() && menuBasis_->open == list.open() && menuBasis_->now == list.now())
        return;
    menuBasis_ = MenuBasis{.rows = list.rows(),
                           .ignored = list.ignored(),
                           .showApple = list.showApple(),
                           .open = list.open(),
                           .now = list.now()};
    QVariantList sections;
    QVariantMap labels;
    for (const views::ShowSection& section : views::showSections(list)) {
        QVariantList choices;
        for (const views::ShowEntry& entry : section.entries) {
            const QString id = areaText(entry.choice.id());
            choices.push_back(id);
            labels.insert(id, areaText(entry.label));
        }
        sections.push_back(
            QVariantMap{{QStringLiteral("title"), section.heading ? QVariant(areaText(*section.heading)) : QVariant()},
                        {QStringLiteral("choices"), choices}});
    }
    showSections_ = std::move(sections);
    showLabels_ = std::move(labels);
    emit menusChanged();
}

void AppsAreaModel::refresh()
{
    pending_ = false;
    const UninstallModel& model = *model_;
    const AppList& list = model.list();
    // The shown paths in order are the tick selection's rows, which every write of the list keeps: the
    // rows are looked up by path rather than filtered and sorted again.
    const auto& shownPaths = list.ticks().rows();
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
    search_ = areaText(list.search());
    const auto tickLine = views::tickLine(list);
    tickLineShown_ = tickLine.has_value();
    tickCount_ = tickLine ? areaText(tickLine->count) : QString();
    tickAllShownOffered_ = tickLine && tickLine->tickAllShown;
    sortSelection_ = areaText(std::string(rawValue(list.sort())));
    selectionPath_ = model.selection() ? areaText(model.selection()->string()) : QString();

    refreshMenus(list);
    const views::ShowChoice current = views::ShowChoice::reading(list.group());
    showSelection_ = areaText(current.id());
    if (!showLabels_.contains(showSelection_)) {
        showLabels_.insert(showSelection_, areaText(views::showLabel(current, list)));
        emit menusChanged();
    }

    const Protection protection = views::protectionOf(model);
    const bool anyTicked = !list.tickedPaths().empty();
    std::vector<AppRowsModel::Shown> entries;
    entries.reserve(shownPaths.size());
    for (const ItemPath& path : shownPaths) {
        const auto found = byPath.find(path);
        if (found == byPath.end())
            continue;
        const AppRow& row = *found->second;
        AppRowsModel::Shown entry{.row = &row,
                                  .state = {.now = list.now(),
                                            .open = list.open().contains(path),
                                            .sizeUnknown = model.sizeUnknown().contains(path),
                                            .ticked = list.tickedPaths().contains(path),
                                            .allowed = !protection.refusalFor(row.identity),
                                            .selected = !anyTicked && model.selection() == path},
                                  .icon = model.icon(path).file};
        if (const auto addOn = model.addOns.find(path); addOn != model.addOns.end())
            entry.state.addOn = addOn->second;
        entries.push_back(std::move(entry));
    }
    rows_.apply(entries);
    emit changed();
}

} // namespace uninstall::quick
