#pragma once

// The main window's menus and the settings window over a model of a few apps in memory, on Qt's event
// loop: the QML cases press the menus' keys and read the model through this object.

#include "Uninstall/model/state/UninstallModel.h"
#include "Uninstall/quick/MainView/MainWindowModel.h"
#include "Uninstall/quick/Settings/SettingsModel.h"
#include "Uninstall/quick/TrashWatchSetting/TrashWatchSectionModel.h"
#include "testsupport/TempFolder.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QWindow>

#include <memory>

namespace quicktests {

class CommandsScene : public QObject {
    Q_OBJECT
    Q_PROPERTY(uninstall::quick::MainWindowModel* window READ window CONSTANT)
    Q_PROPERTY(uninstall::quick::SettingsModel* settings READ settings CONSTANT)
    /// The Trash watch section over a login item of the scene's own, with Full Disk Access.
    Q_PROPERTY(uninstall::quick::TrashWatchSectionModel* trashWatch READ trashWatch CONSTANT)
    /// Whether that login item is on.
    Q_PROPERTY(bool watching READ watching CONSTANT)

public:
    CommandsScene();
    ~CommandsScene() override;

    uninstall::quick::MainWindowModel* window() const { return window_.get(); }
    uninstall::quick::SettingsModel* settings() const { return settings_.get(); }
    uninstall::quick::TrashWatchSectionModel* trashWatch() const { return trashWatch_.get(); }
    bool watching() const { return watching_; }

    /// The apps listed afresh, sorted by name, in the apps area: nothing chosen, ticked, searched or
    /// hidden, Apple's apps not shown, no extension known, no removal kept and no result shown.
    Q_INVOKABLE void reset();
    Q_INVOKABLE QString area() const;
    Q_INVOKABLE void setArea(const QString& area);
    /// The shortcut's way in: the app of that name, or the find field for a blank one.
    Q_INVOKABLE void uninstallNamed(const QString& name);
    Q_INVOKABLE QString sort() const;
    Q_INVOKABLE QStringList ticked() const;
    Q_INVOKABLE QStringList shown() const;
    Q_INVOKABLE bool showApple() const;
    Q_INVOKABLE void setShowApple(bool show);
    /// An extension is known, so the Extensions tile shows.
    Q_INVOKABLE void knowExtension();
    /// A removal is kept that Put Back Last Removal takes back; `working` says a move runs.
    Q_INVOKABLE void keepRemoval(bool working);
    Q_INVOKABLE bool workingNow() const;
    /// A move or put back runs, or the reload after it.
    Q_INVOKABLE bool busy() const;
    /// A sheet over the window: "confirm" a counted confirmation, "message" the alert, "quit" the quit
    /// question; "" takes it away.
    Q_INVOKABLE void showSheet(const QString& sheet);
    Q_INVOKABLE void hide(const QStringList& ids);
    /// The hidden identifiers the settings store holds, in its order.
    Q_INVOKABLE QStringList storedHidden() const;
    Q_INVOKABLE QString storedTab() const;
    /// The tab a settings window opened again shows.
    Q_INVOKABLE QString tabOnReopen() const;
    /// The Updates row's state, with a check that counts itself in `checks`.
    Q_INVOKABLE void setUpdates(bool configured, bool canCheck);
    Q_INVOKABLE int checks() const { return checks_; }
    /// A key pressed and let go in `window`, as the window system delivers it, for a window other than
    /// the test's own.
    Q_INVOKABLE void pressKey(QWindow* window, int key, int modifiers);

private:
    testsupport::TempFolder state_;
    std::shared_ptr<uninstall::UninstallModel> model_;
    std::unique_ptr<uninstall::quick::MainWindowModel> window_;
    std::unique_ptr<uninstall::quick::SettingsModel> settings_;
    bool watching_ = false;
    int checks_ = 0;
    std::unique_ptr<uninstall::quick::TrashWatchSectionModel> trashWatch_;
};

} // namespace quicktests
