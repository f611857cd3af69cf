#pragma once

#include "TessaryUI/quick/StandardMenus/MainMenuModel.h"
#include "Uninstall/quick/Executor/FieldWatch.h"
#include "Uninstall/views/Commands/UninstallCommands.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace uninstall {
class UninstallModel;
}

namespace uninstall::quick {

/// The main window's menu bar over the application's commands: the menu is made again, once per turn
/// of the event loop, when what its enabled states and marks read of the model has changed.
class UninstallMenus : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main window's model makes its menus.")
    /// What the window's `MenuBarView` draws; made when first asked for, so that a window without a menu
    /// bar leaves Find to its find field.
    Q_PROPERTY(tessary::ui::quick::MainMenuModel* menu READ menu CONSTANT)
    /// The window shows a sheet the model does not know of (the Full Disk Access sheet): the commands
    /// that act on the content are off meanwhile, as under the model's own sheets.
    Q_PROPERTY(bool sheetShown READ sheetShown WRITE setSheetShown NOTIFY sheetShownChanged)

public:
    UninstallMenus(std::shared_ptr<UninstallModel> model, QString name, QObject* parent = nullptr);

    tessary::ui::quick::MainMenuModel* menu();
    bool sheetShown() const { return sheetShown_; }
    void setSheetShown(bool shown);
    /// Reads the model now and makes the menu again when its facts changed.
    void refresh();
    /// Brings the window up to date with the model at once; Find calls it after showing the apps and
    /// before it asks the find field for the keyboard, which a field that cannot be seen does not take.
    std::function<void()> showNow;

signals:
    /// Settings was chosen.
    void settingsRequested();
    void sheetShownChanged();
    /// One of the application's commands is about to act: what stands over the content goes first.
    void acted();

private:
    std::shared_ptr<UninstallModel> model_;
    QString name_;
    views::UninstallCommands commands_;
    std::optional<views::CommandFacts> shown_;
    QPointer<tessary::ui::quick::MainMenuModel> menu_;
    bool sheetShown_ = false;
    FieldWatch watch_;
};

} // namespace uninstall::quick
