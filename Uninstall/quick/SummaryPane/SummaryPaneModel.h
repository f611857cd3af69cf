#pragma once

#include "Uninstall/quick/Executor/FieldWatch.h"
#include "Uninstall/quick/SummaryPane/RemovedRowsModel.h"
#include "Uninstall/quick/SummaryPane/SummaryRowData.h"
#include "UninstallCore/removal/RemovalKind.h"
#include "UninstallCore/removal/RemovalSummary.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <cstddef>
#include <map>
#include <memory>
#include <set>

namespace uninstall {
class RemovalSummary;
class UninstallModel;
} // namespace uninstall

namespace uninstall::quick {

/// What the summary pane binds to: its state, the header of one app, of a batch or of the app whose files
/// are being found, the notes, and the lists of what may also go, what goes and what stays. The model's
/// change notices are folded into one refresh per turn of the event loop. Which kinds are open is the
/// pane's own state, kept here.
class SummaryPaneModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main window makes the summary's model.")
    /// "summary", "looking", "finding" or "empty".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    /// "app", "batch" or "none".
    Q_PROPERTY(QString header READ header NOTIFY changed)
    Q_PROPERTY(bool finding READ finding NOTIFY changed)
    Q_PROPERTY(QString findingText READ findingText CONSTANT)

    Q_PROPERTY(QString appName READ appName NOTIFY changed)
    Q_PROPERTY(QString appIcon READ appIcon NOTIFY changed)
    Q_PROPERTY(QStringList factsLine READ factsLine NOTIFY changed)
    Q_PROPERTY(QStringList facts READ facts NOTIFY changed)
    Q_PROPERTY(double sizeValue READ sizeValue NOTIFY changed)
    Q_PROPERTY(QString sizeText READ sizeText NOTIFY changed)
    Q_PROPERTY(QString summaryLine READ summaryLine NOTIFY changed)
    Q_PROPERTY(QString spokenSize READ spokenSize NOTIFY changed)
    Q_PROPERTY(bool cannotRun READ cannotRun NOTIFY changed)
    Q_PROPERTY(QString cannotRunText READ cannotRunText CONSTANT)
    Q_PROPERTY(bool showsMore READ showsMore NOTIFY changed)
    /// The items of the More menu.
    Q_PROPERTY(QList<uninstall::quick::MoreItemData> moreItems READ moreItems NOTIFY changed)
    Q_PROPERTY(QString moreLabel READ moreLabel CONSTANT)

    Q_PROPERTY(QString batchTitle READ batchTitle NOTIFY changed)
    /// The apps of the batch.
    Q_PROPERTY(QList<uninstall::quick::BatchRowData> batchRows READ batchRows NOTIFY changed)

    /// The notes, in order.
    Q_PROPERTY(QList<uninstall::quick::SummaryNoteData> notes READ notes NOTIFY changed)
    Q_PROPERTY(QString skipOpenText READ skipOpenText CONSTANT)
    Q_PROPERTY(QString cancelText READ cancelText CONSTANT)
    Q_PROPERTY(QString allowText READ allowText CONSTANT)

    Q_PROPERTY(QString maybeTitle READ maybeTitle NOTIFY changed)
    Q_PROPERTY(QString maybeHint READ maybeHint CONSTANT)
    Q_PROPERTY(QList<uninstall::quick::FileRowData> maybeRows READ maybeRows NOTIFY changed)

    Q_PROPERTY(bool showRemoved READ showRemoved NOTIFY changed)
    Q_PROPERTY(QString removedTitle READ removedTitle NOTIFY changed)
    Q_PROPERTY(uninstall::quick::RemovedRowsModel* removedRows READ removedRows CONSTANT)

    Q_PROPERTY(bool staysShown READ staysShown NOTIFY changed)
    Q_PROPERTY(QString staysTitle READ staysTitle NOTIFY changed)
    Q_PROPERTY(QList<uninstall::quick::StaysRowData> staysRows READ staysRows NOTIFY changed)
    Q_PROPERTY(bool keepsLoginRow READ keepsLoginRow NOTIFY changed)
    Q_PROPERTY(QString loginRowText READ loginRowText CONSTANT)
    Q_PROPERTY(QString removeTooText READ removeTooText CONSTANT)

    Q_PROPERTY(QString lockText READ lockText CONSTANT)
    Q_PROPERTY(QString quickLookText READ quickLookText CONSTANT)
    Q_PROPERTY(QString showInFinderText READ showInFinderText CONSTANT)
    Q_PROPERTY(QString tickActionText READ tickActionText CONSTANT)

public:
    explicit SummaryPaneModel(std::shared_ptr<UninstallModel> model, QObject* parent = nullptr);

    QString state() const { return state_; }
    QString header() const { return header_; }
    bool finding() const { return finding_; }
    QString findingText() const;
    QString appName() const { return appName_; }
    QString appIcon() const { return appIcon_; }
    QStringList factsLine() const { return factsLine_; }
    QStringList facts() const { return facts_; }
    double sizeValue() const { return sizeValue_; }
    QString sizeText() const { return sizeText_; }
    QString summaryLine() const { return summaryLine_; }
    QString spokenSize() const { return spokenSize_; }
    bool cannotRun() const { return cannotRun_; }
    QString cannotRunText() const;
    bool showsMore() const { return showsMore_; }
    QList<MoreItemData> moreItems() const { return moreItems_; }
    QString moreLabel() const;
    QString batchTitle() const { return batchTitle_; }
    QList<BatchRowData> batchRows() const { return batchRows_; }
    QList<SummaryNoteData> notes() const { return notes_; }
    QString skipOpenText() const;
    QString cancelText() const;
    QString allowText() const;
    QString maybeTitle() const { return maybeTitle_; }
    QString maybeHint() const;
    QList<FileRowData> maybeRows() const { return maybeRows_; }
    bool showRemoved() const { return showRemoved_; }
    QString removedTitle() const { return removedTitle_; }
    RemovedRowsModel* removedRows() const { return removedRows_; }
    bool staysShown() const { return staysShown_; }
    QString staysTitle() const { return staysTitle_; }
    QList<StaysRowData> staysRows() const { return staysRows_; }
    bool keepsLoginRow() const { return keepsLoginRow_; }
    QString loginRowText() const;
    QString removeTooText() const;
    QString lockText() const;
    QString quickLookText() const;
    QString showInFinderText() const;
    QString tickActionText() const;

    // What the pane's buttons and menus ask, each one call of the model.
    Q_INVOKABLE void skipOpenApps();
    /// Cancel of the still-open note: the apps still open are forgotten.
    Q_INVOKABLE void cancelStuck();
    /// An item of the More menu, by its number.
    Q_INVOKABLE void runMore(int item);
    /// The xmark of a batch row: the app leaves the batch.
    Q_INVOKABLE void untickApp(const QString& path);
    Q_INVOKABLE void toggleRemoved();
    /// A kind's box: ticks all its files, or unticks them when all are ticked.
    Q_INVOKABLE void toggleKind(int kind);
    /// A kind's row: shows or hides its files.
    Q_INVOKABLE void toggleKindOpen(int kind);
    /// A file's box or Tick: flips its tick, for a file that can be ticked.
    Q_INVOKABLE void tickFile(const QString& path);
    Q_INVOKABLE void removeToo(const QString& path);
    Q_INVOKABLE void quickLook(const QString& path);
    Q_INVOKABLE void reveal(const QString& path);

    /// Reads the model now.
    void refresh();

signals:
    void changed();
    /// A command of the menus acts: the header's menu and About popover close, as a click outside
    /// them would close them.
    void dismissPopovers();

private:
    void refreshRemoved();
    /// Refreshes the rows where they stand when they show the summary's files already; false when
    /// they do not.
    bool refreshRemovedInPlace(const RemovalSummary& summary);
    /// Hands the row model new rows, made from these open kinds' lists.
    void applyRemoved(std::vector<RemovedRowsModel::Row> rows, std::map<RemovalKind, RemovalSummary::Matches> lists);

    std::shared_ptr<UninstallModel> model_;
    FieldWatch watch_;
    std::set<RemovalKind> openKinds_;
    /// The list each open kind's file rows were made from: rows from the very same list show the same
    /// files with the same sizes, and only their ticks may need a look.
    std::map<RemovalKind, RemovalSummary::Matches> shownLists_;
    QString state_;
    QString header_;
    bool finding_ = false;
    QString appName_;
    QString appIcon_;
    QStringList factsLine_;
    QStringList facts_;
    double sizeValue_ = 0;
    QString sizeText_;
    QString summaryLine_;
    QString spokenSize_;
    bool cannotRun_ = false;
    bool showsMore_ = false;
    QList<MoreItemData> moreItems_;
    QString batchTitle_;
    QList<BatchRowData> batchRows_;
    QList<SummaryNoteData> notes_;
    QString maybeTitle_;
    QList<FileRowData> maybeRows_;
    bool showRemoved_ = false;
    QString removedTitle_;
    RemovedRowsModel* removedRows_ = nullptr;
    bool staysShown_ = false;
    QString staysTitle_;
    QList<StaysRowData> staysRows_;
    bool keepsLoginRow_ = false;
};

} // namespace uninstall::quick
