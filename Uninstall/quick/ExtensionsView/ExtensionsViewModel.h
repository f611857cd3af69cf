#pragma once

#include "Uninstall/quick/Executor/FieldWatch.h"
#include "Uninstall/quick/LogView/KeyedRows.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace uninstall {
class UninstallModel;
}

namespace uninstall::quick {

/// What the extensions area binds to, read from the model once per loop turn.
class ExtensionsViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main window's model makes the extensions area's.")
    /// "result", "list" or "nothing".
    Q_PROPERTY(QString pane READ pane NOTIFY changed)
    /// A row per extension in the list's order, its roles those of `extensionRow`.
    Q_PROPERTY(QAbstractItemModel* rows READ rows CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY changed)
    /// Empty while no quit left a browser open.
    Q_PROPERTY(QString stillOpenText READ stillOpenText NOTIFY changed)
    /// Empty until the plan of the ticked extensions is built.
    Q_PROPERTY(QString syncText READ syncText NOTIFY changed)
    Q_PROPERTY(QString noneTitle READ noneTitle CONSTANT)
    /// What a screen reader calls the list: the area's title.
    Q_PROPERTY(QString listTitle READ listTitle CONSTANT)
    Q_PROPERTY(QString cancelTitle READ cancelTitle CONSTANT)
    Q_PROPERTY(QString tickedText READ tickedText CONSTANT)
    Q_PROPERTY(QString notTickedText READ notTickedText CONSTANT)
    Q_PROPERTY(QString tickActionTitle READ tickActionTitle CONSTANT)

public:
    explicit ExtensionsViewModel(std::shared_ptr<UninstallModel> model, QObject* parent = nullptr);

    QString pane() const { return pane_; }
    QAbstractItemModel* rows() const { return rows_; }
    int count() const { return rows_->rowCount(); }
    QString stillOpenText() const { return stillOpenText_; }
    QString syncText() const { return syncText_; }
    QString noneTitle() const;
    QString listTitle() const;
    QString cancelTitle() const;
    QString tickedText() const;
    QString notTickedText() const;
    QString tickActionTitle() const;

    /// A row's toggle, also while extensions are being removed.
    Q_INVOKABLE void toggle(const QString& path);
    /// The still-open note's Cancel: the note goes.
    Q_INVOKABLE void cancelStillOpen();

    void refresh();

signals:
    void changed();

private:
    std::shared_ptr<UninstallModel> model_;
    FieldWatch watch_;
    KeyedRows* rows_;
    QString pane_;
    QString stillOpenText_;
    QString syncText_;
};

} // namespace uninstall::quick
