/*
 * Works out the flow bar from the model and keeps the result for QML. `refresh` turns the model's
 * facts into one bar value and copies it into the bound properties. `run` and `stop` do not act on
 * those copies: each works the bar out again and hands the model the action found there.
 */
#include "Uninstall/quick/FlowBar/FlowBarModel.h"

#include "Uninstall/model/state/UninstallModel.h"
#include "Uninstall/quick/Executor/Text.h"
#include "Uninstall/views/FlowBar/FlowBar.h"

namespace uninstall::quick {

FlowBarModel::FlowBarModel(std::shared_ptr<UninstallModel> model, QObject* parent)
    : QObject(parent),
      model_(std::move(model)),
      // The bar says what each area's button does, and what runs in any area: most of the model. The
      // extensions come with each load of the catalog.
      watch_(*model_, this, {Field::area,
                             Field::result,
                             Field::working,
                             Field::workingArea,
                             Field::workingIsPutBack,
                             Field::workingNames,
                             Field::progress,
                             Field::quittingNames,
                             Field::stuck,
                             Field::finding,
                             Field::list,
                             Field::selection,
                             Field::hidden,
                             Field::loading,
                             Field::plan,
                             Field::summary,
                             Field::leftovers,
                             Field::leftoverPlan,
                             Field::installed,
                             Field::extensionTicks,
                             Field::extensionPlan,
                             Field::openBrowsers,
                             Field::updatingNow,
                             Field::updateJobs,
                             Field::updateSteps,
                             Field::updateSettings,
                             Field::checkingUpdates,
                             Field::updateReport,
                             Field::updateTicks,
                             Field::updateDone,
                             Field::openForUpdate,
                             Field::journal,
                             Field::readingJournal,
                             Field::sweepingRun},
             [this] { refresh(); })
{
    // The watch is silent until the next write, so the bar's first state is read here.
    refresh();
}

void FlowBarModel::run()
{
    // The properties can be behind the model by a queued refresh. Working the bar out afresh makes
    // a click act on what is true now, and a click that comes after work has begun does nothing.
    const views::FlowBarValue bar = views::flowBar(views::FlowFacts::of(*model_));
    if (bar.enabled && !bar.busy)
        views::perform(*model_, bar.run);
}

void FlowBarModel::stop()
{
    // Without a busy line there is nothing to stop, as when the work ended just before the click.
    if (const auto bar = views::flowBar(views::FlowFacts::of(*model_)); bar.busy)
        views::stop(*model_, bar.busy->stop);
}

void FlowBarModel::refresh()
{
    const UninstallModel& model = *model_;
    // Asked of the area on show, so a change of area can bring the bar back or take it away.
    shown_ = model.areaState(model.area()) != tessary::FlowStage::done;
    const views::FlowBarValue bar = views::flowBar(views::FlowFacts::of(model));
    line_ = qtext(bar.line);
    action_ = qtext(bar.action);
    actionEnabled_ = bar.enabled;
    returnKey_ = bar.returnKey;
    // An unknown share is told from a share of zero by `known`: a value of 0.4 gives known and
    // 0.4, no value gives not known and 0. When nothing runs, the default value wipes the last
    // sentence and share.
    busy_ = bar.busy ? FlowBusyData{.shown = true,
                                    .sentence = qtext(bar.busy->sentence),
                                    .known = bar.busy->value.has_value(),
                                    .value = bar.busy->value.value_or(0),
                                    .stops = bar.busy->stop != views::FlowStop::none}
                     : FlowBusyData{};
    emit changed();
}

} // namespace uninstall::quick
