/*
 * Gives QML a selection over a list of rows, driven by keys and clicks. New rows, keys, clicks and
 * selecting all work on a copy of the Selection, which replaces the stored one and raises
 * selectionChanged only if it differs. press() turns the Qt key into a ListKey and hands
 * pressListKey the copy together with the layout, the tickable test and the actions. QML's
 * functions are kept as QJSValues and wrapped at the time of use.
 */
#include "TessaryUI/quick/ListPieces/SelectableList.h"

#include "TessaryUI/ListPieces/SelectableList.h"

#include <optional>

namespace tessary::ui::quick {

// Return and Enter count as one key, and so do Backspace and Delete. For a key without a ListKey,
// press() answers false and touches nothing.
std::optional<ListKey> listKey(int key)
{
    switch (key) {
    case Qt::Key_Up:
        return ListKey::up;
    case Qt::Key_Down:
        return ListKey::down;
    case Qt::Key_Left:
        return ListKey::left;
    case Qt::Key_Right:
        return ListKey::right;
    case Qt::Key_A:
        return ListKey::letterA;
    case Qt::Key_Space:
        return ListKey::space;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return ListKey::enter;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return ListKey::erase;
    case Qt::Key_Escape:
        return ListKey::escape;
    default:
        return std::nullopt;
    }
}

/// A callable value as an action; none for anything else.
std::function<void()> action(const QJSValue& value)
{
    if (!value.isCallable())
        return {};
    // The action holds its own QJSValue, so it does not depend on the property it came from.
    return [value]() mutable { value.call(); };
}

SelectableList::SelectableList(QObject* parent) : QObject(parent) {}

QString SelectableList::kind() const
{
    return selection_.kind() == Selection::Kind::ticks ? QStringLiteral("ticks") : QStringLiteral("highlight");
}

void SelectableList::setKind(const QString& kind)
{
    // Text other than "ticks" means a highlight, and kind() then reads back "highlight".
    const auto next = kind == QLatin1String("ticks") ? Selection::Kind::ticks : Selection::Kind::highlight;
    if (next == selection_.kind())
        return;
    // The new kind starts from a new Selection that takes over the rows alone; what was selected
    // before is dropped.
    Selection fresh(next);
    fresh.setRows(selection_.rows());
    selection_ = std::move(fresh);
    emit kindChanged();
    emit selectionChanged();
}

QStringList SelectableList::rows() const { return QStringList(selection_.rows().begin(), selection_.rows().end()); }

void SelectableList::setRows(const QStringList& rows)
{
    change([&](Selection& selection) { selection.setRows(std::vector<QString>(rows.begin(), rows.end())); });
}

void SelectableList::setLayout(const QString& layout)
{
    if (layout_ == layout)
        return;
    layout_ = layout;
    emit layoutChanged();
}

void SelectableList::setColumns(int columns)
{
    if (columns_ == columns)
        return;
    columns_ = columns;
    emit layoutChanged();
}

// Without a current row QML reads an empty string.
QString SelectableList::current() const { return selection_.current().value_or(QString()); }

QStringList SelectableList::selected() const
{
    const std::vector<QString> chosen = selection_.selectedInRowOrder();
    return QStringList(chosen.begin(), chosen.end());
}

void SelectableList::setTickable(const QJSValue& tickable)
{
    // Functions are not compared, so each assignment signals, even one of the same function.
    tickable_ = tickable;
    emit actionsChanged();
}

void SelectableList::setReturnAction(const QJSValue& action)
{
    return_ = action;
    emit actionsChanged();
}

void SelectableList::setDeleteAction(const QJSValue& action)
{
    delete_ = action;
    emit actionsChanged();
}

void SelectableList::setSpaceAction(const QJSValue& action)
{
    space_ = action;
    emit actionsChanged();
}

void SelectableList::change(const std::function<void(Selection&)>& step)
{
    Selection next = selection_;
    step(next);
    // A step that leaves the selection equal, such as setting the same rows again, raises no
    // signal. Otherwise the new state is stored before the signal, so handlers that read
    // selected() get it.
    if (next == selection_)
        return;
    selection_ = std::move(next);
    emit selectionChanged();
}

bool SelectableList::press(int key, int modifiers)
{
    const std::optional<ListKey> listed = listKey(key);
    if (!listed)
        return false;
    // Layout text other than "row" or "grid" means a column; the number of columns counts for a
    // grid only.
    ListLayout shape = ListLayout::column();
    if (layout_ == QLatin1String("row"))
        shape = ListLayout::row();
    else if (layout_ == QLatin1String("grid"))
        shape = ListLayout::grid(columns_);
    ListKeyActions<QString> actions;
    QJSValue tickable = tickable_;
    // Without a callable test the member stays empty, rather than holding a test that would call
    // something that is no function.
    if (tickable.isCallable())
        actions.tickable = [tickable](const QString& row) mutable { return tickable.call({row}).toBool(); };
    actions.onReturn = action(return_);
    actions.onDelete = action(delete_);
    actions.onSpace = action(space_);
    const bool shift = modifiers & Qt::ShiftModifier;
    // Qt's Control stands for the Mac's Command, as in DesktopKeyEvents.
    const bool command = modifiers & Qt::ControlModifier;
    // The key works on a copy stored in one step, so the owner sees one change per key.
    Selection next = selection_;
    const bool handled = pressListKey(next, *listed, shift, command, shape, actions);
    if (!(next == selection_)) {
        selection_ = std::move(next);
        emit selectionChanged();
    }
    // Whether the key was taken is reported apart from whether the selection changed, so true can
    // come back without a signal.
    return handled;
}

void SelectableList::selectAll()
{
    QJSValue tickable = tickable_;
    change([&](Selection& selection) {
        // Without a callable test each row may be ticked. A test's answer is read by JavaScript's
        // rules: 0, "" and undefined keep a row out.
        selection.selectAll(
            [&](const QString& row) { return !tickable.isCallable() || tickable.call({row}).toBool(); });
    });
}

void SelectableList::click(const QString& row, bool extend, bool toggle)
{
    change([&](Selection& selection) {
        // A click on a row that is not shown leaves the copy as it was, so nothing is stored or
        // signalled.
        if (selection.isShown(row))
            selection.click(row, extend, toggle);
    });
}

} // namespace tessary::ui::quick
