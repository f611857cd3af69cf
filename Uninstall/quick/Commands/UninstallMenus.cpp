/*
 * Keeps a menu bar model in step with the application's state. Nothing is built until `menu` is
 * first called. From then on a write to a watched field, or a change of `sheetShown`, leads to
 * `refresh`, which boils the model down to facts and replaces the menu only when they differ from
 * the last ones.
 */
#include "Uninstall/quick/Commands/UninstallMenus.h"

#include "TessaryUI/quick/FieldPieces/StandardMenus.h"
#include "Uninstall/model/state/UninstallModel.h"

#include <QGuiApplication>

namespace uninstall::quick {

UninstallMenus::UninstallMenus(std::shared_ptr<UninstallModel> model, QString name, QObject* parent)
    : QObject(parent),
      model_(std::move(model)),
      name_(std::move(name)),
      // The window shows the apps at once, so that its find field can take the keys typed next, in order.
      commands_(
          model_,
          [this] {
              if (showNow)
                  showNow();
              tessary::ui::quick::StandardMenus::findRequest().post(QGuiApplication::focusWindow());
          },
          [this] { emit acted(); }),
      // The extensions come with each load of the catalog.
      watch_(*model_, this,
             {Field::area, Field::working, Field::finding, Field::selection, Field::list, Field::hidden, Field::plan,
              Field::summary, Field::result, Field::journal, Field::sweepingRun, Field::installed, Field::confirming,
              Field::message, Field::askingToQuit},
             [this] { refresh(); })
{
}

tessary::ui::quick::MainMenuModel* UninstallMenus::menu()
{
    if (!menu_) {
        menu_ = new tessary::ui::quick::MainMenuModel(this);
        // The menu has to be set before this call, which returns at once without one.
        refresh();
    }
    return menu_;
}

void UninstallMenus::setSheetShown(bool shown)
{
    if (shown == sheetShown_)
        return;
    sheetShown_ = shown;
    emit sheetShownChanged();
    refresh();
}

void UninstallMenus::refresh()
{
    if (!menu_)
        return;
    const auto facts = views::CommandFacts::of(*model_, sheetShown_);
    // `shown_` starts out empty and equals no facts, so the first pass gets through and fills the
    // menu.
    if (shown_ == facts)
        return;
    shown_ = facts;
    // The handler goes into the menu; the guarded pointer makes it do nothing once this object is
    // gone.
    const QPointer<UninstallMenus> self = this;
    menu_->setMenu(commands_.menu(
        name_.toStdString(),
        [self] {
            if (self)
                emit self->settingsRequested();
        },
        facts));
}

} // namespace uninstall::quick
