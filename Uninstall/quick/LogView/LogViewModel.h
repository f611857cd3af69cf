#pragma once

#include "Uninstall/quick/Executor/FieldWatch.h"
#include "Uninstall/quick/LogView/KeyedRows.h"
#include "Uninstall/quick/LogView/LogRowData.h"
#include "Uninstall/views/LogView/LogView.h"

#include <QAbstractListModel>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstddef>
#include <map>
#include <memory>
#include <string>

namespace uninstall {
class UninstallModel;
}

namespace uninstall::quick {

/// What the removal log binds to, read from the model once per loop turn while the log is shown. It
/// keeps which rows are open, by run, for as long as the log stays shown.
class LogViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main window's model makes the log's.")
    /// A row per run, newest first, its roles those of `logRow`.
    Q_PROPERTY(QAbstractItemModel* rows READ rows CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY changed)
    /// "reading" while the journal kept from earlier starts is read, "runs" or "empty".
    Q_PROPERTY(QString pane READ pane NOTIFY changed)
    Q_PROPERTY(QString readingText READ readingText CONSTANT)
    Q_PROPERTY(QString emptyTitle READ emptyTitle CONSTANT)
    Q_PROPERTY(QString emptyLine READ emptyLine CONSTANT)
    Q_PROPERTY(QString alreadyPutBack READ alreadyPutBack CONSTANT)
    Q_PROPERTY(QString putBackTitle READ putBackTitle CONSTANT)
    Q_PROPERTY(QString detailsLabel READ detailsLabel CONSTANT)
    Q_PROPERTY(QString shownText READ shownText CONSTANT)
    Q_PROPERTY(QString hiddenText READ hiddenText CONSTANT)

public:
    explicit LogViewModel(std::shared_ptr<UninstallModel> model, QObject* parent = nullptr);

    QAbstractItemModel* rows() const { return rows_; }
    int count() const { return rows_->rowCount(); }
    QString pane() const { return pane_; }
    QString readingText() const;
    QString emptyTitle() const;
    QString emptyLine() const;
    QString alreadyPutBack() const;
    QString putBackTitle() const;
    QString detailsLabel() const;
    QString shownText() const;
    QString hiddenText() const;

    /// Opens or closes the row of the run.
    Q_INVOKABLE void toggle(const QString& id);
    /// Puts the run back, when its row offers that now.
    Q_INVOKABLE void putBack(const QString& id);

    void refresh();

signals:
    void changed();

private:
    std::shared_ptr<UninstallModel> model_;
    QString pane_;
    FieldWatch watch_;
    /// The open rows by run, each with the detail lines made when it was last seen and what they were
    /// made of: a run's lines are made when it opens or changes, not at every refresh.
    struct Open {
        std::size_t entries = 0;
        std::size_t skipped = 0;
        bool made = false;
        QList<LogDetailData> details;
    };
    std::map<std::string, Open> open_;
    views::LogRows made_;
    KeyedRows* rows_;
};

} // namespace uninstall::quick
