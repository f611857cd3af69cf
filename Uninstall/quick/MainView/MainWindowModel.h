#pragma once

#include "TessaryUI/DoingPieces/UndoLine.h"
#include "TessaryUI/quick/DoingPieces/ConfirmStyles.h"
#include "Uninstall/quick/AppsArea/AppsAreaModel.h"
#include "Uninstall/quick/Commands/UninstallMenus.h"
#include "Uninstall/quick/ExtensionsView/ExtensionsViewModel.h"
#include "Uninstall/quick/FlowBar/FlowBarModel.h"
#include "Uninstall/quick/LeftoversView/LeftoversViewModel.h"
#include "Uninstall/quick/LogView/LogViewModel.h"
#include "Uninstall/quick/MainView/PanesData.h"
#include "Uninstall/quick/MainView/TileData.h"
#include "Uninstall/quick/ResultScreen/ResultScreenModel.h"
#include "Uninstall/quick/Suggestions/SuggestionsModel.h"
#include "Uninstall/quick/SummaryPane/SummaryPaneModel.h"
#include "Uninstall/quick/UpdatesView/UpdatesViewModel.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

namespace uninstall {
class UninstallModel;
}

namespace uninstall::quick {

/// What the main window binds to: the area tiles, the header's title and count line and the
/// application's name, taken from the model. The model's change notices are folded into one refresh
/// per turn of the event loop, however many fields a step writes.
class MainWindowModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The program makes the main window's model over its one model.")
    // { id, title, symbol, busy } per tile, as the kit's AreaSidebar takes them.
    Q_PROPERTY(QList<uninstall::quick::TileData> tiles READ tiles NOTIFY changed)
    Q_PROPERTY(QString area READ area NOTIFY changed)
    /// The panes the area pane shows now, and those it has built: each is made on its first show and
    /// kept.
    Q_PROPERTY(uninstall::quick::PanesData shownPanes READ shownPanes NOTIFY changed)
    Q_PROPERTY(uninstall::quick::PanesData builtPanes READ builtPanes NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString countLine READ countLine NOTIFY changed)
    /// The number the count line counts, from which its digits roll.
    Q_PROPERTY(double countValue READ countValue NOTIFY changed)
    Q_PROPERTY(QString displayName READ displayName CONSTANT)
    Q_PROPERTY(bool loadedOnce READ loadedOnce NOTIFY changed)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY changed)
    Q_PROPERTY(QString backTitle READ backTitle CONSTANT)
    Q_PROPERTY(bool askingToQuit READ askingToQuit NOTIFY changed)
    Q_PROPERTY(QString quitQuestion READ quitQuestion NOTIFY changed)
    /// Under the question: left unanswered, the quit (or the Quit and Reopen) goes on by itself.
    Q_PROPERTY(QString quitLine READ quitLine NOTIFY changed)
    Q_PROPERTY(QString keepGoingTitle READ keepGoingTitle CONSTANT)
    Q_PROPERTY(QString quitAnywayTitle READ quitAnywayTitle CONSTANT)
    /// The message alert's title while the model has a message; empty otherwise.
    Q_PROPERTY(bool showsMessage READ showsMessage NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QString doneTitle READ doneTitle CONSTANT)
    /// The model's pending counted confirmation, as the kit's confirmation card shows it.
    Q_PROPERTY(tessary::ui::quick::PendingConfirm* confirming READ confirming CONSTANT)
    /// The model's undo note: its identifier (empty for none) and its line. They change only when the note
    /// does, since each new note object is a new note on the undo line.
    Q_PROPERTY(QString undoID READ undoID NOTIFY undoChanged)
    Q_PROPERTY(QString undoText READ undoText NOTIFY undoChanged)
    Q_PROPERTY(QString dropTitle READ dropTitle CONSTANT)
    Q_PROPERTY(uninstall::quick::AppsAreaModel* apps READ apps CONSTANT)
    Q_PROPERTY(uninstall::quick::SuggestionsModel* suggestions READ suggestions CONSTANT)
    Q_PROPERTY(uninstall::quick::SummaryPaneModel* summary READ summary CONSTANT)
    Q_PROPERTY(uninstall::quick::FlowBarModel* flowBar READ flowBar CONSTANT)
    Q_PROPERTY(uninstall::quick::ResultScreenModel* resultScreen READ resultScreen CONSTANT)
    Q_PROPERTY(uninstall::quick::LogViewModel* log READ log CONSTANT)
    /// The menu bar's commands over the same model.
    Q_PROPERTY(uninstall::quick::UninstallMenus* menus READ menus CONSTANT)
    Q_PROPERTY(uninstall::quick::LeftoversViewModel* leftovers READ leftovers CONSTANT)
    Q_PROPERTY(uninstall::quick::ExtensionsViewModel* extensions READ extensions CONSTANT)
    Q_PROPERTY(uninstall::quick::UpdatesViewModel* updates READ updates CONSTANT)

public:
    MainWindowModel(std::shared_ptr<UninstallModel> model, QString displayName, QObject* parent = nullptr);

    QList<TileData> tiles() const { return tiles_; }
    QString area() const { return area_; }
    PanesData shownPanes() const { return shownPanes_; }
    PanesData builtPanes() const { return PanesData::of(paneBuilds_.built()); }
    QString title() const { return title_; }
    QString countLine() const { return countLine_; }
    double countValue() const { return countValue_; }
    QString displayName() const { return displayName_; }
    bool loadedOnce() const { return loadedOnce_; }
    bool canGoBack() const { return canGoBack_; }
    QString backTitle() const;
    /// The header's Back button.
    Q_INVOKABLE void goBack();
    bool askingToQuit() const { return askingToQuit_; }
    QString quitQuestion() const { return quitQuestion_; }
    QString quitLine() const;
    /// A Quit and Reopen waits on the question: its line says that the application opens again.
    void setQuitReopens(bool reopens);
    QString keepGoingTitle() const;
    QString quitAnywayTitle() const;

    /// The quit question's answers: drop the quit and keep moving, through `onKeepGoing` when set, or
    /// quit through `onQuitAnyway`.
    Q_INVOKABLE void keepGoing();
    Q_INVOKABLE void quitAnyway();
    std::function<void()> onQuitAnyway;
    std::function<void()> onKeepGoing;

    /// A tile was chosen: the model switches to the area of that id; any other id does nothing.
    Q_INVOKABLE void chooseArea(const QString& id);

    bool showsMessage() const { return message_.has_value(); }
    QString message() const { return message_.value_or(QString()); }
    QString doneTitle() const;
    /// The alert's Done, or any other way of dismissing it: the message goes.
    Q_INVOKABLE void dismissMessage();

    tessary::ui::quick::PendingConfirm* confirming() const { return confirming_; }

    QString undoID() const;
    QString undoText() const;
    /// The undo line let the note of that identifier go: the model's note goes too, unless a newer one
    /// has taken its place.
    Q_INVOKABLE void clearUndo(const QString& id);
    /// The undo line's Undo for the note of that identifier: takes its step back once.
    Q_INVOKABLE void takeBack(const QString& id);

    /// URLs dropped on the window, all in one call to the model, which tells apps from the rest.
    Q_INVOKABLE void take(const QList<QUrl>& urls);
    QString dropTitle() const;
    /// Whether the window shows the Full Disk Access sheet that the access state wants.
    Q_INVOKABLE bool accessSheetShown(bool showStep, bool loadedOnce) const;
    /// The layer of the window that holds the keys now, by its name (`views::WindowLayer`): the topmost of
    /// the sheets and questions shown, the Full Disk Access sheet among them while `accessSheet`.
    Q_INVOKABLE QString keysLayer(bool accessSheet) const;
    /// Whether an item of the layer of that name may have the keys now.
    Q_INVOKABLE bool mayHaveKeys(const QString& layer, bool accessSheet) const;
    /// Loads the app list again: after the Full Disk Access sheet and whenever the permission changes.
    Q_INVOKABLE void reload();
    /// The apps area's sidebar and the suggestions beside it.
    AppsAreaModel* apps() const { return apps_; }
    SuggestionsModel* suggestions() const { return suggestions_; }
    /// The summary of the chosen or ticked apps beside the list.
    SummaryPaneModel* summary() const { return summary_; }
    /// The flow bar, the result screen and the log, over the same model.
    FlowBarModel* flowBar() const { return flowBar_; }
    ResultScreenModel* resultScreen() const { return resultScreen_; }
    LogViewModel* log() const { return log_; }
    UninstallMenus* menus() const { return menus_; }
    /// The leftovers and extensions areas.
    LeftoversViewModel* leftovers() const { return leftovers_; }
    ExtensionsViewModel* extensions() const { return extensions_; }
    /// The updates area.
    UpdatesViewModel* updates() const { return updates_; }

    /// Reads the model now; the window calls nothing else to see a change.
    void refresh();

signals:
    void changed();
    void undoChanged();

private:
    std::shared_ptr<UninstallModel> model_;
    FieldWatch watch_;
    QList<TileData> tiles_;
    QString area_;
    PanesData shownPanes_;
    views::PaneBuilds paneBuilds_;
    QString title_;
    QString countLine_;
    double countValue_ = 0;
    QString displayName_;
    bool loadedOnce_ = false;
    bool canGoBack_ = false;
    bool askingToQuit_ = false;
    QString quitQuestion_;
    bool quitReopens_ = false;
    std::optional<QString> message_;
    tessary::ui::quick::PendingConfirm* confirming_ = nullptr;
    /// The confirmation the card was last given, by identifier.
    QString shownConfirm_;
    /// The note the undo line was last given; kept past the model's clearing it, for its Undo.
    std::optional<tessary::ui::UndoNote> undo_;
    bool undoPresent_ = false;
    AppsAreaModel* apps_ = nullptr;
    SuggestionsModel* suggestions_ = nullptr;
    SummaryPaneModel* summary_ = nullptr;
    FlowBarModel* flowBar_ = nullptr;
    ResultScreenModel* resultScreen_ = nullptr;
    LogViewModel* log_ = nullptr;
    UninstallMenus* menus_ = nullptr;
    LeftoversViewModel* leftovers_ = nullptr;
    ExtensionsViewModel* extensions_ = nullptr;
    UpdatesViewModel* updates_ = nullptr;
};

} // namespace uninstall::quick
