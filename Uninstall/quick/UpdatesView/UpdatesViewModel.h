#pragma once

#include "Uninstall/quick/Executor/FieldWatch.h"
#include "Uninstall/quick/Executor/NamedReasonData.h"
#include "Uninstall/quick/UpdatesView/UpdateRowsModel.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <cstddef>
#include <memory>
#include <unordered_set>

namespace tessary::ui {
class Scheduler;
}

namespace uninstall {
class UninstallModel;
}

namespace uninstall::quick {

/// What the updates area binds to: the report block, the rows, the settings card and the result card,
/// read from the model once per loop turn; and the area's actions, each one model operation.
class UpdatesViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main window's model makes the updates area's.")
    /// "card" while a run's result stands, else "list".
    Q_PROPERTY(QString pane READ pane NOTIFY changed)
    Q_PROPERTY(bool checksOn READ checksOn NOTIFY changed)
    /// The report block shows: checks on and a check finished.
    Q_PROPERTY(bool showsReport READ showsReport NOTIFY changed)
    Q_PROPERTY(bool offline READ offline NOTIFY changed)
    Q_PROPERTY(bool upToDate READ upToDate NOTIFY changed)
    Q_PROPERTY(bool showsList READ showsList NOTIFY changed)
    Q_PROPERTY(int ticked READ ticked NOTIFY changed)
    Q_PROPERTY(int total READ total NOTIFY changed)
    Q_PROPERTY(QStringList footnotes READ footnotes NOTIFY changed)
    Q_PROPERTY(bool checkAgainEnabled READ checkAgainEnabled NOTIFY changed)
    Q_PROPERTY(bool bulkCheckAgainEnabled READ bulkCheckAgainEnabled NOTIFY changed)
    Q_PROPERTY(bool bulkBarEnabled READ bulkBarEnabled NOTIFY changed)
    Q_PROPERTY(bool switchEnabled READ switchEnabled NOTIFY changed)
    /// Roles path, name, macOS, versionLine, status, statusFailed, ticked, tickable, tickBoxEnabled,
    /// trailing ("update", "copyCommand", "progress", "updated", "opened", "tryAgain"), trailingText,
    /// trailingSpoken, trailingEnabled, label, value, hint, icon and current.
    Q_PROPERTY(QAbstractItemModel* rows READ rows CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY changed)
    /// The result card: a new identity builds it anew.
    Q_PROPERTY(int cardIdentity READ cardIdentity NOTIFY changed)
    Q_PROPERTY(double cardValue READ cardValue NOTIFY changed)
    Q_PROPERTY(QString cardLine READ cardLine NOTIFY changed)
    /// `{ name, reason }` per app not updated.
    Q_PROPERTY(QList<uninstall::quick::NamedReasonData> cardSkipped READ cardSkipped NOTIFY changed)
    Q_PROPERTY(bool cardOffersPutBack READ cardOffersPutBack NOTIFY changed)
    Q_PROPERTY(QString offlineText READ offlineText CONSTANT)
    Q_PROPERTY(QString upToDateText READ upToDateText CONSTANT)
    Q_PROPERTY(QString checkAgainTitle READ checkAgainTitle CONSTANT)
    /// What a screen reader calls the list of what was found: the area's title.
    Q_PROPERTY(QString listTitle READ listTitle CONSTANT)
    Q_PROPERTY(QString toggleTitle READ toggleTitle CONSTANT)
    Q_PROPERTY(QString settingText READ settingText CONSTANT)
    Q_PROPERTY(QString doneTitle READ doneTitle CONSTANT)
    Q_PROPERTY(QString tickActionTitle READ tickActionTitle CONSTANT)

public:
    explicit UpdatesViewModel(std::shared_ptr<UninstallModel> model, QObject* parent = nullptr);

    QString pane() const { return pane_; }
    bool checksOn() const { return checksOn_; }
    bool showsReport() const { return showsReport_; }
    bool offline() const { return offline_; }
    bool upToDate() const { return upToDate_; }
    bool showsList() const { return showsList_; }
    int ticked() const { return ticked_; }
    int total() const { return total_; }
    QStringList footnotes() const { return footnotes_; }
    bool checkAgainEnabled() const { return checkAgainEnabled_; }
    bool bulkCheckAgainEnabled() const { return bulkCheckAgainEnabled_; }
    bool bulkBarEnabled() const { return bulkBarEnabled_; }
    bool switchEnabled() const { return switchEnabled_; }
    QAbstractItemModel* rows() const { return rows_; }
    int count() const { return rows_->rowCount(); }
    int cardIdentity() const { return cardIdentity_; }
    double cardValue() const { return cardValue_; }
    QString cardLine() const { return cardLine_; }
    QList<NamedReasonData> cardSkipped() const { return cardSkipped_; }
    bool cardOffersPutBack() const { return cardOffersPutBack_; }
    QString offlineText() const;
    QString upToDateText() const;
    QString checkAgainTitle() const;
    QString listTitle() const;
    QString toggleTitle() const;
    QString settingText() const;
    QString doneTitle() const;
    QString tickActionTitle() const;

    /// Both Check Again and Ctrl+R.
    Q_INVOKABLE void checkAgain();
    /// The switch, with its new value.
    Q_INVOKABLE void setChecks(bool on);
    Q_INVOKABLE void tickAllShown();
    Q_INVOKABLE void untickAll();
    /// A key of Qt's with its modifiers, pressed in the focused list; true when the list took it.
    Q_INVOKABLE bool pressKey(int key, int modifiers);
    /// The tick box and the row's Tick action.
    Q_INVOKABLE void flipTick(const QString& path);
    /// A click on a row's label.
    Q_INVOKABLE void clickRow(const QString& path);
    /// Update and Try Again.
    Q_INVOKABLE void runUpdate(const QString& path);
    /// Copy Command: "Copied" for 2 seconds and its announcement, only when the command was copied.
    Q_INVOKABLE void copyCommand(const QString& path);
    /// "1 app", "3 apps": the card's rolling figure.
    Q_INVOKABLE QString figureText(double apps) const;
    Q_INVOKABLE void putBack();
    Q_INVOKABLE void closeDone();

    /// The clock of "Copied"; Qt's timers unless a test sets its own. Kept alive by the caller.
    void setScheduler(tessary::ui::Scheduler* scheduler) { scheduler_ = scheduler; }
    UpdateRowsModel* rowsModel() const { return rows_; }

    /// Reads the model now, with what changed since the last read.
    void refresh();

signals:
    void changed();

private:
    std::shared_ptr<UninstallModel> model_;
    FieldWatch watch_;
    UpdateRowsModel::Changes changes_;
    std::unique_ptr<tessary::ui::Scheduler> ownScheduler_;
    tessary::ui::Scheduler* scheduler_ = nullptr;
    std::unordered_set<ItemPath> copied_;
    UpdateRowsModel* rows_;
    QString pane_ = QStringLiteral("list");
    bool checksOn_ = false;
    bool showsReport_ = false;
    bool offline_ = false;
    bool upToDate_ = false;
    bool showsList_ = false;
    int ticked_ = 0;
    int total_ = 0;
    QStringList footnotes_;
    bool checkAgainEnabled_ = false;
    bool bulkCheckAgainEnabled_ = false;
    bool bulkBarEnabled_ = false;
    bool switchEnabled_ = false;
    int cardIdentity_ = 0;
    double cardValue_ = 0;
    QString cardLine_;
    QList<NamedReasonData> cardSkipped_;
    bool cardOffersPutBack_ = false;
};

} // namespace uninstall::quick
