#include "Uninstall/quick/Settings/SettingsModel.h"

#include "Uninstall/model/state/UninstallModel.h"
#include "Uninstall/views/Settings/HiddenApps.h"
#include "UninstallCore/words/Words.h"

#include <QVariantMap>

namespace uninstall::quick {

namespace {

QString settingsText(const std::string& text) { return QString::fromStdString(text); }

} // namespace

SettingsModel::SettingsModel(std::shared_ptr<UninstallModel> model, QObject* parent)
    : QObject(parent),
      model_(std::move(model)),
      updates_(new tessary::ui::quick::UpdatesStateObject(this)),
      watch_(*model_, this, [this] { refresh(); })
{
    tab_ = settingsText(views::settingsTabNamed(model_->context().defaults->string(tabKey)));
    refresh();
}

void SettingsModel::setTab(const QString& tab)
{
    const QString named = settingsText(views::settingsTabNamed(tab.toStdString()));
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
    AppList next = model_->list();
    next.setShowApple(show);
    model_->publishList(std::move(next));
}

QString SettingsModel::hiddenTitle() const { return settingsText(Words::ignore::title()); }
QString SettingsModel::noneHidden() const { return settingsText(Words::ignore::none()); }
QString SettingsModel::showTitle() const { return settingsText(Words::ignore::show()); }
QString SettingsModel::showAppleTitle() const { return settingsText(Words::filter::showApple()); }
QString SettingsModel::aboutLine() const { return settingsText(Words::about::line()); }
void SettingsModel::show(const QString& id) { views::showHidden(*model_, id.toStdString()); }

void SettingsModel::setUpdates(bool configured, bool canCheck, std::function<void()> check)
{
    updates_->set({.configured = configured, .canCheck = canCheck, .check = std::move(check)});
}

void SettingsModel::refresh()
{
    QVariantList rows;
    for (const views::HiddenRow& row : views::hiddenRows(model_->hidden(), model_->installed()))
        rows.append(QVariantMap{{QStringLiteral("id"), settingsText(row.id)},
                                {QStringLiteral("title"), settingsText(row.title)}});
    const bool apple = model_->list().showApple();
    if (rows == hiddenRows_ && apple == showApple_)
        return;
    hiddenRows_ = std::move(rows);
    showApple_ = apple;
    emit changed();
}

} // namespace uninstall::quick
