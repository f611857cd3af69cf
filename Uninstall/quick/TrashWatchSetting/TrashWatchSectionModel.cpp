/*
 * Backs the Trash watch switch in the settings. `refresh` copies the section's enabled state and
 * caption into members and then emits `changed`, while `on` and `error` read straight through to
 * the section at each call. A turn of the switch goes to the section first and is followed by a
 * refresh.
 */
#include "Uninstall/quick/TrashWatchSetting/TrashWatchSectionModel.h"

#include "Uninstall/quick/Executor/Text.h"
#include "UninstallCore/words/Words.h"

namespace uninstall::quick {

TrashWatchSectionModel::TrashWatchSectionModel(views::TrashWatchSection::Calls calls, QObject* parent)
    : QObject(parent), section_(std::move(calls))
{
    refresh();
}

QString TrashWatchSectionModel::title() const { return qtext(Words::trashWatch::title()); }

QString TrashWatchSectionModel::toggleLabel() const { return qtext(Words::trashWatch::toggle()); }

QString TrashWatchSectionModel::error() const { return qtext(section_.error().value_or("")); }

void TrashWatchSectionModel::setOn(bool wished)
{
    section_.setOn(wished);
    // Runs whether or not the change took, so the bound switch reads `on` and `error` again and
    // falls back if the section refused.
    refresh();
}

void TrashWatchSectionModel::refresh()
{
    // The probe is asked once per refresh, so the switch and the caption agree.
    enabled_ = section_.enabled();
    caption_ = qtext(section_.caption());
    emit changed();
}

} // namespace uninstall::quick
