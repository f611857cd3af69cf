#pragma once

#include "TessaryUI/TickTable/KeyTable.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tessary::ui::quick {

/// Row ids as QML gives them, looked up by their text.
struct VariantHash {
    std::size_t operator()(const QVariant& id) const { return qHash(id.toString()); }
};

/// The rows of a tick table for its ListView, and the table's coordinator: the model counts what the
/// coordinator shows, a reset reloads every cell, rows added or dropped at the end are a row-count
/// notice, and the cells the view has (TickTableCell items) are refilled in place. Rows are
/// `{ id, kind, height }`; `rowHeight` gives every row one height (none: each row its own), settled
/// when the table is made. The table writes `chosen` when the user highlights a row.
class TickTableModel : public QAbstractListModel, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QVariantList rows READ rows WRITE setRows NOTIFY rowsChanged)
    Q_PROPERTY(QVariant rowHeight READ rowHeight WRITE setRowHeight NOTIFY rowHeightChanged)
    Q_PROPERTY(QVariant rowsKey READ rowsKey WRITE setRowsKey NOTIFY rowsKeyChanged)
    Q_PROPERTY(int revision READ revision WRITE setRevision NOTIFY revisionChanged)
    Q_PROPERTY(QVariant chosen READ chosen WRITE setChosen NOTIFY chosenChanged)
    Q_PROPERTY(bool selects READ selects WRITE setSelects NOTIFY selectsChanged)
    Q_PROPERTY(QVariant scrollTo READ scrollTo WRITE setScrollTo NOTIFY scrollToChanged)
    /// The ListView whose delegates are the cells.
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(int selectedRow READ selectedRow NOTIFY selectedRowChanged)

public:
    enum Role { rowIdRole = Qt::UserRole + 1, kindRole, revisionRole, rowHeightRole };

    explicit TickTableModel(QObject* parent = nullptr);
    ~TickTableModel() override;

    QVariantList rows() const { return rows_; }
    void setRows(const QVariantList& rows);
    QVariant rowHeight() const { return rowHeight_; }
    void setRowHeight(const QVariant& height);
    QVariant rowsKey() const { return rowsKey_; }
    void setRowsKey(const QVariant& key);
    int revision() const { return revision_; }
    void setRevision(int revision);
    QVariant chosen() const { return chosen_; }
    void setChosen(const QVariant& id);
    bool selects() const { return selects_; }
    void setSelects(bool selects);
    QVariant scrollTo() const { return scrollTo_; }
    void setScrollTo(const QVariant& id);
    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);
    int selectedRow() const { return selected_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// A click at `row`, -1 outside the rows.
    Q_INVOKABLE void click(int row);
    Q_INVOKABLE void doubleClick(int row);
    /// A key press (Qt key and modifiers); whether the table handled it.
    Q_INVOKABLE bool pressKey(int key, int modifiers);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void rowsChanged();
    void rowHeightChanged();
    void rowsKeyChanged();
    void revisionChanged();
    void chosenChanged();
    void selectsChanged();
    void scrollToChanged();
    void viewChanged();
    void selectedRowChanged();
    void tick(const QVariant& id);
    void open(const QVariant& id);
    /// The view should bring `row` into view.
    void scrollRequested(int row);

private:
    class Host;
    using Table = TickTable<QVariant>;
    using Coordinator = ticktable::Coordinator<QVariant, VariantHash>;

    Table value();
    /// Hands the latest value to the coordinator once the table is made.
    void changed();
    template <typename T, typename Signal>
    void change(T& field, const T& value, Signal signal);

    QVariantList rows_;
    std::shared_ptr<const Table::RowsBox> box_;
    QVariant rowHeight_;
    QVariant rowsKey_;
    int revision_ = 0;
    QVariant chosen_;
    bool selects_ = true;
    QVariant scrollTo_;
    QPointer<QQuickItem> view_;

    // What the view shows: the rows it counted, the highlighted row and the row of the last click.
    int shown_ = 0;
    int selected_ = -1;
    int clicked_ = -1;
    // The fixed row height, settled when the table is made.
    std::optional<double> fixedHeight_;
    std::shared_ptr<Host> host_;
    std::shared_ptr<Coordinator> coordinator_;
    ticktable::KeyTable<QVariant, VariantHash> keys_;
    // While the table writes `chosen` itself, which is no new value from its owner.
    bool writingChosen_ = false;
};

} // namespace tessary::ui::quick
