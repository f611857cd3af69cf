#include "Uninstall/quick/FlowBar/FlowBarModel.h"

#include "Uninstall/model/state/UninstallModel.h"
#include "Uninstall/views/FlowBar/FlowBar.h"

#include <QVariantMap>

namespace uninstall::quick {

FlowBarModel::FlowBarModel(std::shared_ptr<UninstallModel> model, QObject* parent)
    : QObject(parent), model_(std::move(model)), watch_(*model_, this, [this] { refresh(); })
{
    refresh();
}

void FlowBarModel::run()
{
    const views::FlowBarValue bar = views::flowBar(views::FlowFacts::of(*model_));
    if (bar.enabled && !bar.busy)
        views::perform(*model_, bar.run);
}

void FlowBarModel::stop()
{
    if (const auto bar = views::flowBar(views::FlowFacts::of(*model_)); bar.busy)
        views::stop(*model_, bar.busy->stop);
}

void FlowBarModel::refresh()
{
    const UninstallModel& model = *model_;
    shown_ = model.areaState(model.area()) != tessary::FlowStage::done;
    const views::FlowBarValue bar = views::flowBar(views::FlowFacts::of(model));
    line_ = QString::fromStdString(bar.line);
    action_ = QString::fromStdString(bar.action);
    actionEnabled_ = bar.enabled;
    returnKey_ = bar.returnKey;
    if (bar.busy) {
        QVariantMap busy{{QStringLiteral("sentence"), QString::fromStdString(bar.busy->sentence)},
                         {QStringLiteral("stops"), bar.busy->stop != views::FlowStop::none}};
        if (bar.busy->value)
            busy.insert(QStringLiteral("value"), *bar.busy->value);
        busy_ = busy;
    } else {
        busy_ = QVariant();
    }
    emit changed();
}

} // namespace uninstall::quick
