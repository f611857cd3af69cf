#pragma once

#include "Uninstall/views/AppRow/AppRow.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <vector>

namespace uninstall::quick {

/// The rows of the app list for its `ListView`, keyed by path. A new set of rows reaches the view as
/// the rows removed, moved, inserted and changed, never as a reset once the first rows are in, so the
/// view keeps its scroll place and focus. A row's texts are worked out only when the view asks.
class AppRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The apps area makes its rows.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        PathRole = Qt::UserRole + 1,
        NameRole,
        BadgesRole,
        LastUseRole,
        SizeRole,
        TickedRole,
        AllowedRole,
        SelectedRole,
        AccessibleNameRole,
        AccessibleValueRole,
        IconRole,
        /// The size in bytes, from which its text rolls; 0 while not known.
        BytesRole,
    };

    /// One shown row and what the model says of it.
    struct Entry {
        AppRow row;
        views::AppRowState state;
        /// The icon's image file; nothing for the placeholder.
        std::optional<ItemPath> icon;
        friend bool operator==(const Entry& a, const Entry& b)
        {
            return a.row == b.row && a.icon == b.icon && a.state.now == b.state.now && a.state.open == b.state.open &&
                   a.state.sizeUnknown == b.state.sizeUnknown && a.state.addOn == b.state.addOn &&
                   a.state.ticked == b.state.ticked && a.state.allowed == b.state.allowed &&
                   a.state.selected == b.state.selected;
        }
    };

    /// One row to show as the apps area hands it over: the row stays the list's own, and is copied
    /// only when it is new or changed.
    struct Shown {
        const AppRow* row = nullptr;
        views::AppRowState state;
        std::optional<ItemPath> icon;
    };

    explicit AppRowsModel(QObject* parent = nullptr);

    /// Replaces the rows with `next`, telling the view only what changed.
    void apply(const std::vector<Shown>& next);
    void apply(const std::vector<Entry>& next);
    /// The entry of a row shown now.
    const Entry& entry(int row) const { return *entries_[static_cast<std::size_t>(row)]; }

    int count() const { return static_cast<int>(entries_.size()); }
    /// The position of the row with that path; -1 when it is not shown.
    Q_INVOKABLE int indexOf(const QString& path) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// "image://appicon/" and the icon file's path, or "image://appicon/" alone for the placeholder.
    static QString iconSource(const std::optional<ItemPath>& file);

signals:
    void countChanged();

private:
    // Each entry stays where it was made: the rows move as pointers, so that a search that takes out
    // every other row moves no app's texts.
    std::vector<std::unique_ptr<Entry>> entries_;
};

} // namespace uninstall::quick
