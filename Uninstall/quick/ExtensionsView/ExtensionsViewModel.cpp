/*
 * Holds a ready-made picture of the extensions area for QML to bind to. `refresh` reads the model
 * in one go, fills the pane's name, the two notes and the rows, and then signals once for all of
 * them. The user's actions go the other way: they change the model and leave the picture alone,
 * which catches up when the watch calls `refresh`.
 */
#include "Uninstall/quick/ExtensionsView/ExtensionsViewModel.h"

#include "TessaryKit/text/Copy.h"
#include "Uninstall/model/state/UninstallModel.h"
#include "Uninstall/quick/AppsArea/AppRowsModel.h"
#include "Uninstall/quick/Executor/Text.h"
#include "Uninstall/quick/ExtensionsView/ExtensionRowData.h"
#include "Uninstall/views/ExtensionsView/ExtensionsView.h"
#include "UninstallCore/words/Words.h"

namespace uninstall::quick {

ExtensionsViewModel::ExtensionsViewModel(std::shared_ptr<UninstallModel> model, QObject* parent)
    : QObject(parent),
      model_(std::move(model)),
      // The extensions come with each load of the catalog.
      watch_(*model_, this,
             {Field::result, Field::installed, Field::extensionTicks, Field::extensionPlan, Field::stuck, Field::icons},
             [this] { refresh(); }),
      rows_(KeyedRows::of<ExtensionRowData>(this))
{
    // The watch speaks only after a later write, so the first picture is read here.
    refresh();
}

QString ExtensionsViewModel::noneTitle() const { return qtext(Words::ext::none()); }
QString ExtensionsViewModel::listTitle() const { return qtext(Words::area::extensions()); }
QString ExtensionsViewModel::cancelTitle() const { return qtext(Words::preview::cancel()); }
QString ExtensionsViewModel::tickedText() const { return qtext(tessary::Copy::tickState(tessary::TickState::on)); }
QString ExtensionsViewModel::notTickedText() const { return qtext(tessary::Copy::tickState(tessary::TickState::off)); }
QString ExtensionsViewModel::tickActionTitle() const { return qtext(Words::detail::tickAction()); }

void ExtensionsViewModel::toggle(const QString& path)
{
    // The rows are as old as the last refresh, so a path may name an extension the catalog has
    // since lost; such a call does nothing.
    const ItemPath key(path.toStdString());
    if (model_->extensionsArea().known().contains(key))
        views::toggleExtension(*model_, key);
}

void ExtensionsViewModel::cancelStillOpen() { model_->stuck.set({}); }

void ExtensionsViewModel::refresh()
{
    const UninstallModel& model = *model_;
    switch (views::extensionsPane(model)) {
    case views::ExtensionsPane::result:
        pane_ = QStringLiteral("result");
        break;
    case views::ExtensionsPane::list:
        pane_ = QStringLiteral("list");
        break;
    case views::ExtensionsPane::nothing:
        pane_ = QStringLiteral("nothing");
        break;
    }
    const auto stillOpen = views::stillOpenNote(model.stuck());
    // A missing note becomes an empty string, and the same holds for the sync note below.
    stillOpenText_ = stillOpen ? qtext(*stillOpen) : QString();
    const auto sync = views::syncNote(model.extensionPlan(), model.extensionsArea().known());
    syncText_ = sync ? qtext(*sync) : QString();
    QList<ExtensionRowData> rows;
    // On the other panes the list stays empty, so `replace` below takes away the rows of the last
    // list and `count` falls to 0.
    if (pane_ == QStringLiteral("list")) {
        for (const BrowserExtension* extension : views::sortedExtensions(model.extensionsArea().known())) {
            const views::ExtensionRowFacts row = views::extensionRow(*extension, model.extensionTicks());
            rows.push_back({.path = qtext(row.path.string()),
                            .name = qtext(row.name),
                            .browser = qtext(row.browser),
                            .profiles = qtext(row.profiles),
                            .size = qtext(row.size),
                            .ticked = row.ticked,
                            .label = qtext(row.label),
                            .icon = AppRowsModel::iconSource(model.icon(row.path).file)});
        }
    }
    // The rows go in before the signal, because `count` is read from them when `changed` arrives.
    rows_->replace(rows);
    emit changed();
}

} // namespace uninstall::quick
