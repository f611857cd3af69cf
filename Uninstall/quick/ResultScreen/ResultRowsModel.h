#pragma once

#include "Uninstall/model/fields/ModelValues.h"
#include "Uninstall/views/ResultScreen/ResultScreen.h"
#include "platform/base/UUID.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

namespace uninstall {
class UninstallModel;
}

namespace uninstall::quick {

/// One list of the result screen, the skipped rows or the stayed ones, as "name: reason" lines made as
/// the list shows them: a move stopped at once lists every item it held, and a list of tens of thousands
/// makes only the rows in view. Each row is read from the model's result when it is asked for; a result
/// replaced before the next `show` gives empty rows rather than another run's.
class ResultRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The result screen's model makes its lists.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    /// Which rows of the result.
    enum class Rows { skipped, stayed };

    ResultRowsModel(std::shared_ptr<UninstallModel> model, Rows rows, QObject* parent = nullptr);

    int count() const { return static_cast<int>(count_); }
    /// Lists the rows of the result shown, of run `id`, of its put back when `back`: the same result with
    /// the same count keeps the rows made and where the list was scrolled; anything else resets the list.
    void show(const std::optional<platform::UUID>& id, bool back, std::size_t count);
    /// Every row, one a line, none after the last: the text a copy writes.
    Q_INVOKABLE QString text() const;
    /// How many rows were made since the list was made; for tests.
    std::size_t rowsMade() const { return made_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    /// The row's line is `modelData`, as a list of texts gives it, so that one delegate draws either.
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    /// The line of row `index`, or nothing when the result is no longer the one listed.
    std::optional<QString> line(std::size_t index) const;

    std::shared_ptr<UninstallModel> model_;
    Rows rows_;
    std::optional<platform::UUID> id_;
    bool back_ = false;
    std::size_t count_ = 0;
    /// The rows of the result listed, which know where each row lies in the run or its stayed matches.
    views::SkippedRows skipped_;
    views::StayedRows stayed_;
    mutable std::size_t made_ = 0;
};

} // namespace uninstall::quick
