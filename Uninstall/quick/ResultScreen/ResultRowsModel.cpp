/*
 * Serves the skipped or stayed entries of the model's result as list rows, made on demand. show()
 * fixes which result and how many rows count and resets the list; line() then builds one row from
 * the live result, for data() and text() alike.
 */
#include "Uninstall/quick/ResultScreen/ResultRowsModel.h"

#include "Uninstall/model/state/UninstallModel.h"
#include "Uninstall/quick/Executor/Text.h"

namespace uninstall::quick {

ResultRowsModel::ResultRowsModel(std::shared_ptr<UninstallModel> model, Rows rows, QObject* parent)
    : QAbstractListModel(parent), model_(std::move(model)), rows_(rows)
{
}

void ResultRowsModel::show(const std::optional<platform::UUID>& id, bool back, std::size_t count)
{
    // An unchanged call causes no reset. A change of `back` alone does, though line() never reads
    // it.
    if (id == id_ && back == back_ && count == count_)
        return;
    beginResetModel();
    id_ = id;
    back_ = back;
    count_ = count;
    const auto& result = model_->result();
    // Only the index for this list's own kind is filled; the other stays empty.
    skipped_ = rows_ == Rows::skipped && result && count > 0 ? views::SkippedRows(*result) : views::SkippedRows();
    stayed_ = rows_ == Rows::stayed && result && count > 0 ? views::StayedRows(*result) : views::StayedRows();
    endResetModel();
    emit countChanged();
}

std::optional<QString> ResultRowsModel::line(std::size_t index) const
{
    const auto& result = model_->result();
    // Once the model's result is replaced, the old rows stay counted until the next show(), but
    // data() gives them empty text.
    if (!result || !id_ || result->id() != *id_ || index >= count_)
        return std::nullopt;
    views::NamedReason row;
    if (rows_ == Rows::skipped) {
        if (index >= skipped_.size())
            return std::nullopt;
        row = skipped_.row(*result, index);
    } else {
        if (!result->stayed || index >= stayed_.size())
            return std::nullopt;
        row = stayed_.row(*result, index);
    }
    ++made_;
    return qtext(row.name + ": " + row.reason);
}

QString ResultRowsModel::text() const
{
    QString all;
    for (std::size_t index = 0; index < count_; ++index) {
        const auto row = line(index);
        // The first row that cannot be made ends the text, so no blank lines follow.
        if (!row)
            break;
        if (index > 0)
            all += QLatin1Char('\n');
        all += *row;
    }
    return all;
}

int ResultRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(count_);
}

QVariant ResultRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || role != Qt::DisplayRole)
        return {};
    return line(static_cast<std::size_t>(index.row())).value_or(QString());
}

QHash<int, QByteArray> ResultRowsModel::roleNames() const { return {{Qt::DisplayRole, "modelData"}}; }

} // namespace uninstall::quick
