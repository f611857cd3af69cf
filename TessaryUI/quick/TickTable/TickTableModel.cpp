/*
 * Connects a QML ListView to the coordinator that holds the table's behaviour. Setters for table
 * inputs store a value and send a fresh `Table` to the coordinator, which acts back through
 * `Host`: it resets or resizes the model, moves the selection or refills visible cells. `data()`
 * asks the coordinator for content, while `rowCount()` reports `shown_`, the count last announced
 * to the view. The coordinator exists only from `componentComplete()` on; clicks and keys are then
 * passed to it.
 */
#include "TessaryUI/quick/TickTable/TickTableModel.h"

#include "TessaryUI/quick/TickTable/TickTableCellItem.h"

namespace tessary::ui::quick {

/// The model and its view seen as the table the coordinator drives.
class TickTableModel::Host final : public ticktable::TableHost<QVariant> {
public:
    explicit Host(TickTableModel& model) : model_(model) {}

    int numberOfRows() const override { return model_.shown_; }

    // A reset sends a ListView back to its first row; a table keeps the rows in view where they were.
    void reloadData() override
    {
        // Must be read before the reset, which loses the position.
        const QVariant place = model_.view_ ? model_.view_->property("contentY") : QVariant();
        model_.beginResetModel();
        // The count changes between the begin and end calls, as Qt requires, so the view never
        // sees an unannounced number.
        model_.shown_ = model_.coordinator_ ? model_.coordinator_->numberOfRows() : 0;
        model_.endResetModel();
        // With fewer rows the old offset may lie past the end, so the view is then told to return
        // to its bounds.
        if (model_.view_ && place.isValid()) {
            model_.view_->setProperty("contentY", place);
            QMetaObject::invokeMethod(model_.view_, "returnToBounds");
        }
        dropSelectionPastTheEnd();
    }

    void noteNumberOfRowsChanged() override
    {
        // Only the counts are compared, so the difference is always taken to be at the end of the
        // list.
        const int next = model_.coordinator_ ? model_.coordinator_->numberOfRows() : 0;
        if (next > model_.shown_) {
            // Qt wants the first and last new row: growing from 5 to 8 announces rows 5 to 7.
            model_.beginInsertRows({}, model_.shown_, next - 1);
            model_.shown_ = next;
            model_.endInsertRows();
        } else if (next < model_.shown_) {
            // Shrinking from 8 to 5 announces the removal of rows 5 to 7.
            model_.beginRemoveRows({}, next, model_.shown_ - 1);
            model_.shown_ = next;
            model_.endRemoveRows();
        }
        dropSelectionPastTheEnd();
    }

    int selectedRow() const override { return model_.selected_; }

    // Row -1 clears the selection. Selecting the current row again does nothing, which also ends
    // any repeat call made while the change is being reported.
    void selectRow(int row) override
    {
        if (row == model_.selected_)
            return;
        // Stored before the signal and the coordinator call, so both already find the new row.
        model_.selected_ = row;
        emit model_.selectedRowChanged();
        if (model_.coordinator_)
            model_.coordinator_->selectionDidChange();
    }

    void scrollRowToVisible(int row) override { emit model_.scrollRequested(row); }

    int clickedRow() const override { return model_.clicked_; }

    std::vector<int> cellRows() const override
    {
        // Rows come in the order of the view's child items, which need not be ascending.
        std::vector<int> rows;
        for (TickTableCellItem* cell : cells())
            rows.push_back(cell->property("index").toInt());
        return rows;
    }

    void fillCell(int row, const ticktable::Fill<QVariant>& fill) override
    {
        // A row without a visible cell is passed over; `data()` supplies its values when the view
        // asks for them.
        for (TickTableCellItem* cell : cells())
            if (cell->property("index").toInt() == row)
                cell->fill(fill.id, static_cast<int>(fill.revision));
    }

private:
    // The view's delegates that show a row; those waiting in its reuse pool are hidden.
    QList<TickTableCellItem*> cells() const
    {
        QList<TickTableCellItem*> found;
        if (!model_.view_)
            return found;
        const auto* content = model_.view_->property("contentItem").value<QQuickItem*>();
        if (!content)
            return found;
        // The content item can hold other children, such as a highlight, so the cast picks out the
        // cells.
        for (QQuickItem* child : content->childItems())
            if (auto* cell = qobject_cast<TickTableCellItem*>(child); cell && cell->isVisible())
                found.push_back(cell);
        return found;
    }

    void dropSelectionPastTheEnd()
    {
        // With 4 rows left the valid ones are 0 to 3, so a selection of 4 is cleared. This must
        // run after `shown_` is updated.
        if (model_.selected_ >= model_.shown_)
            selectRow(-1);
    }

    TickTableModel& model_;
};

// Starts with an empty box, so `value()` has one to pass on even if `rows` is never set.
TickTableModel::TickTableModel(QObject* parent)
    : QAbstractListModel(parent), box_(std::make_shared<const Table::RowsBox>())
{
}

// The coordinator goes before the model it reads.
TickTableModel::~TickTableModel()
{
    coordinator_.reset();
    host_.reset();
}

template <typename T, typename Signal>
void TickTableModel::change(T& field, const T& value, Signal signal)
{
    // An equal value stops here, without a signal or an update of the coordinator.
    if (field == value)
        return;
    field = value;
    emit(this->*signal)();
    changed();
}

void TickTableModel::setRows(const QVariantList& rows)
{
    // There is no equality check, so assigning even an identical list builds a new box and updates
    // the coordinator.
    rows_ = rows;
    std::vector<Table::Row> list;
    list.reserve(static_cast<std::size_t>(rows.size()));
    for (const QVariant& row : rows) {
        const QVariantMap fields = row.toMap();
        // Missing fields fall back to an invalid id, an empty kind and a height of 0.
        list.push_back({fields.value(QStringLiteral("id")),
                        fields.value(QStringLiteral("kind")).toString().toStdString(),
                        fields.value(QStringLiteral("height")).toDouble()});
    }
    // The box is replaced and not edited, so a `Table` made earlier keeps the rows it was given.
    box_ = std::make_shared<const Table::RowsBox>(Table::RowsBox{std::move(list)});
    emit rowsChanged();
    changed();
}

void TickTableModel::setRowHeight(const QVariant& height)
{
    // A later change reaches the coordinator, but `fixedHeight_` keeps the value from
    // `componentComplete()`.
    change(rowHeight_, height, &TickTableModel::rowHeightChanged);
}
void TickTableModel::setRowsKey(const QVariant& key) { change(rowsKey_, key, &TickTableModel::rowsKeyChanged); }
void TickTableModel::setRevision(int revision) { change(revision_, revision, &TickTableModel::revisionChanged); }
void TickTableModel::setSelects(bool selects) { change(selects_, selects, &TickTableModel::selectsChanged); }
void TickTableModel::setScrollTo(const QVariant& id) { change(scrollTo_, id, &TickTableModel::scrollToChanged); }

void TickTableModel::setChosen(const QVariant& id)
{
    // Nullness is compared as well, so a null and a non-null id that happen to compare equal still
    // count as a change.
    if (chosen_ == id && chosen_.isNull() == id.isNull())
        return;
    chosen_ = id;
    emit chosenChanged();
    // When the table itself writes the choice, owners get the signal but the coordinator is not
    // updated again.
    if (!writingChosen_)
        changed();
}

void TickTableModel::setView(QQuickItem* view)
{
    if (view_ == view)
        return;
    view_ = view;
    emit viewChanged();
}

namespace {

/// An id or a key from QML: undefined and null are none.
std::optional<QVariant> given(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value;
}

} // namespace

TickTableModel::Table TickTableModel::value()
{
    std::optional<double> height;
    // Zero, negative and non-numeric heights all mean no fixed height: 24 gives 24, while 0 or
    // "abc" gives none.
    if (const auto fixed = given(rowHeight_); fixed && fixed->toDouble() > 0)
        height = fixed->toDouble();
    std::optional<RowsKey> key;
    if (const auto named = given(rowsKey_))
        key = RowsKey(*named);
    // The getter reads `chosen_` when called, so even an older `Table` sees the current choice.
    Table::Binding<std::optional<QVariant>> chosen{
        [this] { return given(chosen_); },
        [this](const std::optional<QVariant>& id) {
            writingChosen_ = true;
            setChosen(id.value_or(QVariant()));
            writingChosen_ = false;
        },
    };
    return Table(
        box_, height, std::move(key), revision_, std::move(chosen), selects_, given(scrollTo_),
        [this](const QVariant& id) { emit tick(id); }, [this](const QVariant& id) { emit open(id); });
}

void TickTableModel::componentComplete()
{
    // QML calls this after the initial properties are set, so the first value already holds them.
    const Table first = value();
    fixedHeight_ = first.rowHeight;
    coordinator_ = ticktable::makeCoordinator<QVariant, VariantHash>(first);
    host_ = std::make_shared<Host>(*this);
    keys_.keys = coordinator_;
    // `coordinator_` is assigned before this because the host reads its row count from there.
    coordinator_->attach(host_, first);
    coordinator_->update(first);
}

void TickTableModel::changed()
{
    // Does nothing while the component is still being created; `componentComplete()` picks up
    // those values together.
    if (coordinator_)
        coordinator_->update(value());
}

// A flat list: a valid parent is a row, and rows have no children.
int TickTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shown_; }

QVariant TickTableModel::data(const QModelIndex& index, int role) const
{
    if (!coordinator_ || !index.isValid())
        return {};
    const auto cell = coordinator_->cellForRow(index.row());
    if (!cell)
        return {};
    switch (role) {
    case rowIdRole:
        return cell->fill.id;
    case kindRole:
        return QString::fromStdString(cell->kind);
    case revisionRole:
        return static_cast<int>(cell->fill.revision);
    case rowHeightRole:
        // The row's own height comes first, then the fixed one, then 0.
        return coordinator_->heightOfRow(index.row()).value_or(fixedHeight_.value_or(0));
    default:
        return {};
    }
}

QHash<int, QByteArray> TickTableModel::roleNames() const
{
    return {{rowIdRole, "rowId"}, {kindRole, "kind"}, {revisionRole, "revision"}, {rowHeightRole, "rowHeight"}};
}

void TickTableModel::click(int row)
{
    // With 3 rows, a click at row 3 is recorded as -1, outside the rows.
    clicked_ = row < shown_ ? row : -1;
    if (!host_)
        return;
    // A click outside clears the selection without asking the coordinator; a click on a row needs
    // its consent.
    if (clicked_ < 0)
        host_->selectRow(-1);
    else if (coordinator_->shouldSelectRow(clicked_))
        host_->selectRow(clicked_);
}

void TickTableModel::doubleClick(int row)
{
    // Set first, because `doubleClicked()` takes no row and the host offers it through
    // `clickedRow()`.
    clicked_ = row < shown_ ? row : -1;
    if (coordinator_)
        coordinator_->doubleClicked();
}

namespace {

// The Mac's key codes of the keys the table answers; other keys have none.
unsigned short macKeyCode(int key)
{
    switch (key) {
    case Qt::Key_Return:
        return ticktable::KeyPress::returnKey;
    case Qt::Key_Enter:
        return ticktable::KeyPress::keypadEnter;
    case Qt::Key_Space:
        return ticktable::KeyPress::space;
    case Qt::Key_Down:
        return ticktable::KeyPress::downArrow;
    case Qt::Key_Up:
        return ticktable::KeyPress::upArrow;
    default:
        // Unlisted keys are still passed on under this code, and `keyDown()` decides the result.
        return 0xFFFF;
    }
}

// Control stands for the Mac's Command, Alt for Option and Meta for Control.
std::uint64_t macFlags(int modifiers)
{
    using ticktable::KeyPress;
    // Flags add up: Shift with Control gives `shift` and `command` together.
    std::uint64_t flags = 0;
    if (modifiers & Qt::ShiftModifier)
        flags |= KeyPress::shift;
    if (modifiers & Qt::ControlModifier)
        flags |= KeyPress::command;
    if (modifiers & Qt::AltModifier)
        flags |= KeyPress::option;
    if (modifiers & Qt::MetaModifier)
        flags |= KeyPress::control;
    if (modifiers & Qt::KeypadModifier)
        flags |= KeyPress::numericPad;
    return flags;
}

} // namespace

bool TickTableModel::pressKey(int key, int modifiers) { return keys_.keyDown({macKeyCode(key), macFlags(modifiers)}); }

} // namespace tessary::ui::quick
