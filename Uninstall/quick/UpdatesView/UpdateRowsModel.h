#pragma once

#include "Uninstall/views/UpdateRow/UpdateRow.h"
#include "UninstallCore/updates/UpdateStep.h"

#include <QAbstractListModel>
#include <QString>

#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace uninstall {
class UninstallModel;
}

namespace uninstall::quick {

/// The rows of the updates list, one per finding in the report's order, keyed by the app's path. A
/// change of steps is found by walking the steps it last saw beside the model's, and only the rows whose
/// step changed are made again and announced; the model resets only when the findings change.
class UpdateRowsModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        path = Qt::UserRole,
        name,
        macOS,
        versionLine,
        status,
        statusFailed,
        ticked,
        tickable,
        tickBoxEnabled,
        trailing,
        trailingText,
        trailingSpoken,
        trailingEnabled,
        label,
        value,
        hint,
        icon,
        current,
    };

    /// What changed in the model since the rows were last brought up to date.
    struct Changes {
        bool findings = true;
        bool steps = true;
        /// Ticks, the cursor, a run starting or ending, icons: every row is looked at again.
        bool rows = true;
    };

    explicit UpdateRowsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// Brings the rows up to the model; `copied` holds the apps whose command reads "Copied".
    void apply(const UninstallModel& model, Changes changes, const std::unordered_set<ItemPath>& copied);
    /// The row of that app again, after its "Copied" came or went.
    void applyRow(const UninstallModel& model, const ItemPath& path, const std::unordered_set<ItemPath>& copied);

    /// The paths of the rows, in order.
    QStringList paths() const;

private:
    struct Row {
        UpdateFinding finding;
        QString path;
        std::string versionLine;
        QString icon;
        views::UpdateRowFacts facts;
        bool current = false;
    };

    Row make(const UninstallModel& model, const UpdateFinding& finding,
             const std::unordered_set<ItemPath>& copied) const;
    /// Makes the row at `at` again; announces it when anything it shows changed.
    void remake(const UninstallModel& model, int at, const std::unordered_set<ItemPath>& copied);

    std::vector<Row> rows_;
    std::unordered_map<ItemPath, int> index_;
    /// The steps as the rows last showed them.
    std::map<ItemPath, UpdateStep> steps_;
};

} // namespace uninstall::quick
