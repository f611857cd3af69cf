#pragma once

#include "TessaryKit/selection/ListSelection.h"
#include "TessaryUI/ListPieces/SelectableList.h"

#include <QJSValue>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tessary::ui::quick {

/// The list key of a Qt key code, or none for a key the lists do not take.
std::optional<ListKey> listKey(int key);

/// The keyboard of a list whose rows are named by strings: it keeps the list's selection and answers
/// the keys a focused list takes. The list's own item hands it each key:
///     Keys.onPressed: (event) => event.accepted = keys.press(event.key, event.modifiers)
/// A key it reports as not handled goes on to the rest of the window. Control stands for Command.
class SelectableList : public QObject {
    Q_OBJECT
    QML_ELEMENT
    /// "highlight" or "ticks"; changing it starts a fresh selection.
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(QStringList rows READ rows WRITE setRows NOTIFY selectionChanged)
    /// "column", "row" or "grid" of `columns` rows a line.
    Q_PROPERTY(QString layout READ layout WRITE setLayout NOTIFY layoutChanged)
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY layoutChanged)
    /// The current row; empty for none.
    Q_PROPERTY(QString current READ current NOTIFY selectionChanged)
    /// The chosen rows that are shown, in row order.
    Q_PROPERTY(QStringList selected READ selected NOTIFY selectionChanged)
    /// A function from a row to whether it may be ticked or chosen in bulk; anything else allows all.
    Q_PROPERTY(QJSValue tickable READ tickable WRITE setTickable NOTIFY actionsChanged)
    /// What Return, the delete keys and Space run; anything but a function leaves the key to the window.
    Q_PROPERTY(QJSValue returnAction READ returnAction WRITE setReturnAction NOTIFY actionsChanged)
    Q_PROPERTY(QJSValue deleteAction READ deleteAction WRITE setDeleteAction NOTIFY actionsChanged)
    Q_PROPERTY(QJSValue spaceAction READ spaceAction WRITE setSpaceAction NOTIFY actionsChanged)

public:
    using Selection = ListSelection<QString>;

    explicit SelectableList(QObject* parent = nullptr);

    QString kind() const;
    void setKind(const QString& kind);
    QStringList rows() const;
    void setRows(const QStringList& rows);
    QString layout() const { return layout_; }
    void setLayout(const QString& layout);
    int columns() const { return columns_; }
    void setColumns(int columns);
    QString current() const;
    QStringList selected() const;
    QJSValue tickable() const { return tickable_; }
    void setTickable(const QJSValue& tickable);
    QJSValue returnAction() const { return return_; }
    void setReturnAction(const QJSValue& action);
    QJSValue deleteAction() const { return delete_; }
    void setDeleteAction(const QJSValue& action);
    QJSValue spaceAction() const { return space_; }
    void setSpaceAction(const QJSValue& action);

    /// Applies a key of Qt's with its modifiers; true when the list handled it.
    Q_INVOKABLE bool press(int key, int modifiers);
    /// The Edit menu's Select All.
    Q_INVOKABLE void selectAll();
    /// A click on a row: `extend` with Shift, `toggle` with Command.
    Q_INVOKABLE void click(const QString& row, bool extend = false, bool toggle = false);
    Q_INVOKABLE bool isSelected(const QString& row) const { return selection_.isSelected(row); }

    const Selection& selection() const { return selection_; }

signals:
    void kindChanged();
    void selectionChanged();
    void layoutChanged();
    void actionsChanged();

private:
    void change(const std::function<void(Selection&)>& step);

    Selection selection_{Selection::Kind::highlight};
    QString layout_ = QStringLiteral("column");
    int columns_ = 1;
    QJSValue tickable_, return_, delete_, space_;
};

} // namespace tessary::ui::quick
