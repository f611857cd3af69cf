#pragma once

#include "UninstallCore/paths/ItemPath.h"
#include "UninstallCore/removal/RemovalKind.h"

#include <QAbstractListModel>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace uninstall::quick {

/// The rows of the removed-files card for its `ListView`: one row per kind and, under an open kind, one
/// per file. A new summary reaches the view as the rows changed, inserted and removed, never as a reset,
/// so an open kind stays open and the scroll place holds. A file's row holds its path and flags; its
/// name, folder and size texts are worked out only when the view asks for them.
class RemovedRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The summary pane makes its rows.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        IsKindRole = Qt::UserRole + 1,
        KindRole,
        PathRole,
        TitleRole,
        CountRole,
        SizeRole,
        TickStateRole,
        OpenRole,
        FolderRole,
        TickedRole,
        TickableRole,
        NeedsRootRole,
        TipRole,
        SpokenNameRole,
        SpokenValueRole,
    };

    /// One row: a kind's, or a file's under it.
    struct Row {
        RemovalKind kind{};
        /// A file's path; nothing on a kind's row.
        std::optional<ItemPath> path = {};
        /// A file's bytes; a kind's ticked bytes are in `size`'s text.
        std::int64_t bytes = 0;
        bool ticked = false;
        bool tickable = false;
        bool needsRoot = false;
        // A kind's texts and state.
        QString title = {};
        QString count = {};
        QString size = {};
        QString tickState = {};
        bool open = false;
        QString spoken = {};
        friend bool operator==(const Row&, const Row&) = default;
    };

    explicit RemovedRowsModel(QObject* parent = nullptr);

    /// Replaces the rows, telling the view only what changed: the rows before and after the first and
    /// last that differ in key stay, their changed texts told as changed; the rest are removed and
    /// inserted.
    void apply(std::vector<Row> next);
    const std::vector<Row>& rows() const { return rows_; }
    /// Gives a kind's row, kept at its place, its new texts and state; the view is told when they differ.
    void updateKind(std::size_t index, Row row);
    /// Gives a file's row, kept at its place, its new size and flags; the view is told when they differ.
    void updateFile(std::size_t index, std::int64_t bytes, bool ticked, bool tickable, bool needsRoot);

    /// The home folder that a file's folder text shortens.
    ItemPath home;
    /// The tool tip of a file row, worked out only when the view asks.
    std::function<QString(const ItemPath&)> tipOf;

    int count() const { return static_cast<int>(rows_.size()); }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    std::vector<Row> rows_;
};

} // namespace uninstall::quick
