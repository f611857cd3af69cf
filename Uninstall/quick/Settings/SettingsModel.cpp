/*
 * Carries the settings window's choices both ways. The setters write to the settings store or to
 * the model, and `refresh` brings the hidden apps and the Apple switch back into the members the
 * window reads. The tab takes no part in `refresh`: it is read from the store once, at
 * construction, and later changes only through `setTab`.
 */
#include "Uninstall/quick/Settings/SettingsModel.h"

#include "Uninstall/model/state/UninstallModel.h"
#include "Uninstall/quick/Executor/Text.h"
#include "Uninstall/views/Settings/HiddenApps.h"
#include "UninstallCore/words/Words.h"

namespace uninstall::quick {

SettingsModel::SettingsModel(std::shared_ptr<UninstallModel> model, QObject* parent)
    : QObject(parent),
      model_(std::move(model)),
      updates_(new tessary::ui::quick::UpdatesStateObject(this)),
      watch_(*model_, this, {Field::hidden, Field::installed, Field::list}, [this] { refresh(); })
{
    tab_ = qtext(views::settingsTabNamed(model_->context().defaults->string(tabKey)));
    refresh();
}

void SettingsModel::setTab(const QString& tab)
{
    // The name is settled before it is stored, and stored even when the tab stays the same, so an
    // unknown name left in the store is overwritten.
    const QString named = qtext(views::settingsTabNamed(tab.toStdString()));
    model_->context().defaults->setString(tabKey, named.toStdString());
    if (named == tab_)
        return;
    tab_ = named;
    emit tabChanged();
}

void SettingsModel::setShowApple(bool show)
{
    if (model_->list().showApple() == show)
        return;
    // The list is changed as a copy and published whole. `showApple_` is not set here; it follows
    // in `refresh`.
    AppList next = model_->list();
    next.setShowApple(show);
    model_->publishList(std::move(next));
}

QString SettingsModel::hiddenTitle() const { return qtext(Words::ignore::title()); }
QString SettingsModel::noneHidden() const { return qtext(Words::ignore::none()); }
QString SettingsModel::showTitle() const { return qtext(Words::ignore::show()); }
QString SettingsModel::showAppleTitle() const { return qtext(Words::filter::showApple()); }
QString SettingsModel::aboutLine() const { return qtext(Words::about::line()); }
void SettingsModel::show(const QString& id) { views::showHidden(*model_, id.toStdString()); }

void SettingsModel::setUpdates(bool configured, bool canCheck, std::function<void()> check)
{
    updates_->set({.configured = configured, .canCheck = canCheck, .check = std::move(check)});
}

void SettingsModel::refresh()
{
    QList<HiddenRowData> rows;
    for (const views::HiddenRow& row : views::hiddenRows(model_->hidden(), model_->installed()))
        rows.append({.id = qtext(row.id), .title = qtext(row.title)});
    const bool apple = model_->list().showApple();
    // A change to the watched fields that leaves every row and the switch alike ends here, so the
    // window's bindings are not run again.
    if (rows == hiddenRows_ && apple == showApple_)
        return;
    hiddenRows_ = std::move(rows);
    showApple_ = apple;
    emit changed();
}

} // namespace uninstall::quick
