#include "Uninstall/views/UpdateRow/UpdateRow.h"

#include "TessaryKit/text/Copy.h"
#include "TessaryKit/text/Formatting.h"
#include "TessaryKit/text/FormattingLocale.h"
#include "UninstallCore/updates/Homebrew.h"
#include "UninstallCore/words/Words.h"

#include <algorithm>
#include <cmath>

namespace uninstall::views {

namespace {

bool ofMacOS(const UpdateFinding& finding) { return finding.source == UpdateFinding::Source::macOS; }

} // namespace

const UpdateFinding* findingAt(const UninstallModel& model, const ItemPath& path)
{
    if (!model.updateReport())
        return nullptr;
    const auto& found = model.updateReport()->found;
    const auto at = std::ranges::find_if(found, [&](const UpdateFinding& finding) { return finding.app.path == path; });
    return at != found.end() ? &*at : nullptr;
}

std::string versionLine(const UpdateFinding& finding, std::string_view zone)
{
    if (ofMacOS(finding))
        return Words::updates::macOSRow();
    std::string line = Words::updates::line(finding.from, finding.version);
    if (finding.size && *finding.size >= 0)
        line += " \u00B7 " + tessary::Formatting::bytes(*finding.size);
    if (finding.date && std::isfinite(finding.date->secondsSince1970))
        line += " \u00B7 " + tessary::formatting::monthDay(*finding.date, zone);
    return line;
}

namespace {

std::string rowName(const UpdateFinding& finding) { return finding.app.title(); }

std::optional<UpdateStep> stepOf(const UninstallModel& model, const ItemPath& path)
{
    const auto step = model.updateSteps().find(path);
    return step != model.updateSteps().end() ? std::optional(step->second) : std::nullopt;
}

template <typename Case>
bool stepIs(const std::optional<UpdateStep>& step)
{
    return step && std::holds_alternative<Case>(*step);
}

// Updated, opened and stopped have said all there is to say.
bool settled(const std::optional<UpdateStep>& step)
{
    return stepIs<UpdateSteps::Updated>(step) || stepIs<UpdateSteps::Opened>(step) ||
           stepIs<UpdateSteps::Stopped>(step);
}

} // namespace

UpdateRowFacts updateRow(const UninstallModel& model, const UpdateFinding& finding, bool copied,
                         std::string versionLine)
{
    return updateRow(model, finding, copied, std::move(versionLine), model.canRunUpdate(finding.app.path));
}

UpdateRowFacts updateRow(const UninstallModel& model, const UpdateFinding& finding, bool copied,
                         std::string versionLine, bool tickable)
{
    const ItemPath& path = finding.app.path;
    const auto step = stepOf(model, path);
    UpdateRowFacts row;
    row.name = rowName(finding);
    row.macOS = ofMacOS(finding);
    row.versionLine = std::move(versionLine);
    if (const auto* failed = step ? std::get_if<UpdateSteps::Failed>(&*step) : nullptr) {
        row.status = Words::updates::fail(failed->failure, row.name);
        row.statusFailed = true;
    } else if (!settled(step)) {
        if (const auto note = finding.note())
            row.status = Words::updates::note(*note, row.name);
    }
    row.ticked = model.updateTicks().isSelected(path);
    row.tickable = tickable;
    row.tickBoxEnabled = row.tickable && !model.updatingNow();

    const bool inTerminal = std::holds_alternative<UpdateRoute::BrewInTerminal>(finding.route);
    if (!step || stepIs<UpdateSteps::Stopped>(step)) {
        if (inTerminal) {
            row.trailing = UpdateTrailing::copyCommand;
            row.trailingText = copied ? Words::updates::copied() : Words::updates::copyCommand();
            row.trailingSpoken = Words::updates::copyCommandFor(row.name);
            row.trailingEnabled = true;
        } else {
            row.trailing = UpdateTrailing::update;
            row.trailingText = Words::updates::update();
            row.trailingSpoken = Words::updates::updateApp(row.name);
            row.trailingEnabled = !model.updatingNow();
        }
    } else if (stepIs<UpdateSteps::Failed>(step)) {
        row.trailing = UpdateTrailing::tryAgain;
        row.trailingText = Words::done::tryAgain();
        row.trailingSpoken = Words::updates::tryAgainFor(row.name);
        row.trailingEnabled = !model.updatingNow();
    } else {
        row.trailing = stepIs<UpdateSteps::Updated>(step)  ? UpdateTrailing::updated
                       : stepIs<UpdateSteps::Opened>(step) ? UpdateTrailing::opened
                                                           : UpdateTrailing::progress;
        row.trailingText = Words::updates::step(*step, row.name);
    }

    row.accessibleLabel = row.name + ", " + row.versionLine;
    if (row.status)
        row.accessibleLabel += ", " + *row.status;
    if (row.tickable)
        row.accessibleValue = tessary::Copy::tickState(row.ticked ? tessary::TickState::on : tessary::TickState::off);
    if (!row.macOS)
        row.accessibleHint = Words::updates::updateApp(row.name);
    return row;
}

UpdateRowClick updateRowClick(const UninstallModel& model, const UpdateFinding& finding)
{
    if (!model.canRunUpdate(finding.app.path) || model.updatingNow() || settled(stepOf(model, finding.app.path)))
        return UpdateRowClick::nothing;
    return ofMacOS(finding) ? UpdateRowClick::flipTick : UpdateRowClick::runUpdate;
}

void flipUpdateTick(UninstallModel& model, const ItemPath& path)
{
    if (!model.canRunUpdate(path) || model.updatingNow())
        return;
    auto ticks = model.updateTicks();
    ticks.click(path, false, true);
    model.setUpdateTicks(std::move(ticks));
}

void clickUpdateRow(UninstallModel& model, const ItemPath& path)
{
    const UpdateFinding* finding = findingAt(model, path);
    if (!finding)
        return;
    switch (updateRowClick(model, *finding)) {
    case UpdateRowClick::nothing:
        return;
    case UpdateRowClick::flipTick:
        flipUpdateTick(model, path);
        return;
    case UpdateRowClick::runUpdate:
        model.runUpdate(path);
        return;
    }
}

bool copyUpdateCommand(const UninstallModel& model, const ItemPath& path)
{
    const UpdateFinding* finding = findingAt(model, path);
    const auto* terminal = finding ? std::get_if<UpdateRoute::BrewInTerminal>(&finding->route) : nullptr;
    if (!terminal || !model.env().calls().board)
        return false;
    const auto command = Homebrew::terminalCommand(terminal->token);
    if (!command)
        return false;
    model.env().calls().board->clearContents();
    model.env().calls().board->setString(*command);
    return true;
}

} // namespace uninstall::views
