/*
 * Joins the updates area's QML to the shared model. Writes to the watched fields gather flags in
 * `changes_`, and `refresh` then copies the pane, report and card into members, hands the flags to
 * the rows and emits one `changed` for all properties. The actions go the other way: they change
 * the model, and the result comes back through the watch. While a run goes on, `setChecks`,
 * `tickAllShown`, `untickAll` and `runUpdate` leave the model alone. Only "Copied" lives outside
 * the model, in `copied_`, and updates its row directly.
 */
#include "Uninstall/quick/UpdatesView/UpdatesViewModel.h"

#include "TessaryUI/DoingPieces/Announce.h"
#include "TessaryUI/ListPieces/SelectableList.h"
#include "TessaryUI/quick/ListPieces/SelectableList.h"
#include "TessaryUI/quick/LoopLayerView/TimerScheduler.h"
#include "Uninstall/model/state/UninstallModel.h"
#include "Uninstall/quick/Executor/Text.h"
#include "Uninstall/views/UpdatesView/UpdatesView.h"
#include "UninstallCore/words/Words.h"
#include <QPointer>

namespace uninstall::quick {

namespace {

ItemPath updatePath(const QString& path) { return ItemPath(path.toStdString()); }

} // namespace

UpdatesViewModel::UpdatesViewModel(std::shared_ptr<UninstallModel> model, QObject* parent)
    : QObject(parent),
      model_(std::move(model)),
      watch_(*model_, this,
             {Field::updateReport, Field::updateSettings, Field::updateSteps, Field::updateTicks, Field::updatingNow,
              Field::icons, Field::checkingUpdates, Field::updateDone},
             [this] {
                 // The rows look again only at what these fields hold.
                 changes_.findings |= watch_.wrote(Field::updateReport) || watch_.wrote(Field::updateSettings);
                 // The flags are added with `|=` and cleared only by `refresh`, so a change noted
                 // earlier isn't lost when another field is written.
                 changes_.steps |= watch_.wrote(Field::updateSteps);
                 changes_.rows |=
                     watch_.wrote(Field::updateTicks) || watch_.wrote(Field::updatingNow) || watch_.wrote(Field::icons);
                 // `checkingUpdates` and `updateDone` set no flag, since no row is remade for
                 // them, but the buttons and the result card still have to be read again.
                 refresh();
             }),
      ownScheduler_(std::make_unique<tessary::ui::quick::TimerScheduler>()),
      scheduler_(ownScheduler_.get()),
      rows_(new UpdateRowsModel(this))
{
    // `changes_` starts with every flag set, so this first refresh fills the rows. It needs
    // `rows_` and therefore comes after the initialisers.
    refresh();
}

QString UpdatesViewModel::offlineText() const { return qtext(Words::updates::offline()); }
QString UpdatesViewModel::upToDateText() const { return qtext(Words::updates::upToDate()); }
QString UpdatesViewModel::checkAgainTitle() const { return qtext(Words::updates::checkAgain()); }
QString UpdatesViewModel::listTitle() const { return qtext(Words::area::updates()); }
QString UpdatesViewModel::toggleTitle() const { return qtext(Words::updates::toggle()); }
QString UpdatesViewModel::settingText() const { return qtext(Words::updates::setting()); }
QString UpdatesViewModel::doneTitle() const { return qtext(Words::result::done()); }
QString UpdatesViewModel::tickActionTitle() const { return qtext(Words::detail::tickAction()); }

void UpdatesViewModel::checkAgain()
{
    // Worked out anew, since the members hold only the state of the last refresh and the shortcut
    // has no disabled button to stop it. Without a report nothing happens; with one, the button
    // that is showing decides: the up-to-date one or the one in the bulk bar.
    const views::UpdatesPane pane = views::updatesPane(*model_);
    if (pane.report && (pane.report->upToDate ? pane.checkAgainEnabled : pane.bulkCheckAgainEnabled))
        model_->checkUpdates();
}

void UpdatesViewModel::setChecks(bool on)
{
    if (!model_->updatingNow())
        model_->setUpdateChecks(on);
}

void UpdatesViewModel::tickAllShown()
{
    if (!model_->updatingNow())
        model_->setUpdateTicks(views::tickAllShown(*model_));
}

void UpdatesViewModel::untickAll()
{
    if (model_->updatingNow())
        return;
    // Ticks are edited as a copy and set back whole, so the write goes through the model and
    // reaches the watch.
    auto ticks = model_->updateTicks();
    ticks.selectNone();
    model_->setUpdateTicks(std::move(ticks));
}

bool UpdatesViewModel::pressKey(int key, int modifiers)
{
    const auto listKey = tessary::ui::quick::listKey(key);
    if (!listKey)
        return false;
    // The key is played out on a copy that can be dropped. During a run, a key that would change
    // which rows are selected is dropped whole, its cursor move included, yet still counts as
    // handled.
    auto ticks = model_->updateTicks();
    const UninstallModel& model = *model_;
    const tessary::ui::ListKeyActions<ItemPath> actions{
        .tickable = [&](const ItemPath& path) { return model.canRunUpdate(path) && !model.updatingNow(); },
        .onReturn = {},
        .onDelete = {},
        .onSpace = {}};
    const bool handled =
        tessary::ui::pressListKey(ticks, *listKey, (modifiers & Qt::ShiftModifier) != 0,
                                  (modifiers & Qt::ControlModifier) != 0, tessary::ui::ListLayout::column(), actions);
    // While a run goes on the cursor moves, but no tick changes.
    if (model.updatingNow() && ticks.selectedInRowOrder() != model.updateTicks().selectedInRowOrder())
        return handled;
    // A key that leaves ticks and cursor as they were, such as one at the end of the list, writes
    // nothing.
    if (handled && !(ticks == model_->updateTicks()))
        model_->setUpdateTicks(std::move(ticks));
    return handled;
}

void UpdatesViewModel::flipTick(const QString& path) { views::flipUpdateTick(*model_, updatePath(path)); }
void UpdatesViewModel::clickRow(const QString& path) { views::clickUpdateRow(*model_, updatePath(path)); }

void UpdatesViewModel::runUpdate(const QString& path)
{
    if (!model_->updatingNow())
        model_->runUpdate(updatePath(path));
}

void UpdatesViewModel::copyCommand(const QString& path)
{
    const ItemPath key = updatePath(path);
    if (!views::copyUpdateCommand(*model_, key))
        return;
    // Entered before `applyRow`, which reads this set to decide whether the row says "Copied".
    copied_.insert(key);
    rows_->applyRow(*model_, key, copied_);
    tessary::ui::Announce::post(Words::updates::copied());
    // Each copy waits on its own; the first wait to end takes "Copied" away.
    scheduler_->after(2.0, [self = QPointer(this), key] {
        // The guarded pointer matters because a scheduler set from outside can outlive this
        // object. With copies at 0 and 1.5 seconds, the wait ending at 2 removes the entry and the
        // one ending at 3.5 finds nothing to erase and leaves the row alone.
        if (self && self->copied_.erase(key) > 0)
            self->rows_->applyRow(*self->model_, key, self->copied_);
    });
}

QString UpdatesViewModel::figureText(double apps) const
{
    // QML passes the rolling figure as a double; the cast cuts the fraction, so 2.9 reads as 2
    // apps.
    return qtext(views::figureText(static_cast<std::int64_t>(apps)));
}

void UpdatesViewModel::putBack() { model_->putBackOldVersions(); }
void UpdatesViewModel::closeDone() { model_->closeUpdateDone(); }

void UpdatesViewModel::refresh()
{
    const UninstallModel& model = *model_;
    const views::UpdatesPane pane = views::updatesPane(model);
    pane_ = pane.showsCard ? QStringLiteral("card") : QStringLiteral("list");
    checksOn_ = model.updateSettings().enabled;
    // Without a report the flags below are false, the counts 0 and the footnotes empty, so nothing
    // of an earlier report stays behind.
    showsReport_ = pane.report.has_value();
    offline_ = pane.report && pane.report->offline;
    upToDate_ = pane.report && pane.report->upToDate;
    showsList_ = pane.report && pane.report->showsList;
    ticked_ = pane.report ? static_cast<int>(pane.report->ticked) : 0;
    total_ = pane.report ? static_cast<int>(pane.report->total) : 0;
    footnotes_.clear();
    if (pane.report)
        for (const auto& note : pane.report->footnotes)
            footnotes_.push_back(qtext(note));
    checkAgainEnabled_ = pane.checkAgainEnabled;
    bulkCheckAgainEnabled_ = pane.bulkCheckAgainEnabled;
    bulkBarEnabled_ = pane.bulkBarEnabled;
    switchEnabled_ = pane.switchEnabled;

    // Taken and cleared in one step, so a refresh with no new writes leaves the rows untouched.
    const auto changes = std::exchange(changes_, UpdateRowsModel::Changes{false, false, false});
    rows_->apply(model, changes, copied_);

    // Without a result the card's members keep their last values; `pane_` says whether the card is
    // the one to show.
    if (const auto& done = model.updateDone()) {
        const views::UpdatesCard card = views::updatesCard(*done);
        cardIdentity_ = card.identity;
        cardValue_ = static_cast<double>(card.value);
        cardLine_ = qtext(card.line);
        cardSkipped_.clear();
        for (const auto& skip : card.skipped)
            cardSkipped_.push_back({.name = qtext(skip.name), .reason = qtext(skip.reason)});
        cardOffersPutBack_ = card.offersPutBack;
    }
    // Comes last because `count` reads the rows directly and is announced by this same signal;
    // sent earlier, QML would read the old number.
    emit changed();
}

} // namespace uninstall::quick
