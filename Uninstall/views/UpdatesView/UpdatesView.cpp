#include "Uninstall/views/UpdatesView/UpdatesView.h"

#include "TessaryKit/text/Copy.h"
#include "UninstallCore/words/Words.h"

#include <algorithm>

namespace uninstall::views {

namespace {

bool isMacOS(const UpdateFinding& finding) { return finding.source == UpdateFinding::Source::macOS; }

} // namespace

UpdatesReportBlock reportBlock(const UpdateReport& report, const std::vector<UpdateFinding>& ticked)
{
    UpdatesReportBlock block;
    block.offline = report.offline();
    block.upToDate = report.found.empty();
    block.showsList = !report.found.empty();
    const auto apps = [](const std::vector<UpdateFinding>& findings) {
        return std::count_if(findings.begin(), findings.end(), [](const auto& finding) { return !isMacOS(finding); });
    };
    block.ticked = apps(ticked);
    block.total = apps(report.found);
    block.bulkLine = tessary::Copy::Ticks::tally(block.ticked, block.total);
    if (report.unlisted > 0)
        block.footnotes.push_back(Words::updates::selfUpdating(report.unlisted));
    if (report.noAnswer > 0 && !block.offline)
        block.footnotes.push_back(Words::updates::noAnswer(report.noAnswer));
    return block;
}

UpdatesPane updatesPane(const UninstallModel& model)
{
    UpdatesPane pane;
    pane.showsCard = model.updateDone().has_value();
    if (model.updateSettings().enabled && model.updateReport())
        pane.report = reportBlock(*model.updateReport(), model.tickedUpdates());
    pane.checkAgainEnabled = !model.checkingUpdates();
    pane.bulkCheckAgainEnabled = !model.checkingUpdates() && !model.updatingNow();
    pane.bulkBarEnabled = !model.updatingNow();
    pane.switchEnabled = !model.updatingNow();
    pane.untickEnabled =
        std::ranges::any_of(model.tickedUpdates(), [](const auto& finding) { return !isMacOS(finding); });
    return pane;
}

tessary::ListSelection<ItemPath> tickAllShown(const UninstallModel& model)
{
    auto ticks = model.updateTicks();
    ticks.selectAll([&](const ItemPath& path) { return model.canRunUpdate(path); });
    return ticks;
}

std::string figureText(std::int64_t apps) { return Words::updates::done.figure(apps); }

UpdatesCard updatesCard(const UpdateDone& done)
{
    UpdatesCard card;
    card.identity = done.putBack ? 1 : 0;
    if (done.putBack) {
        card.value = *done.putBack;
        card.line = Words::updates::putBack(*done.putBack);
        if (done.byBrew > 0)
            card.line += " " + Words::updates::brewStays(done.byBrew);
    } else {
        card.value = done.updatedCount() + done.openedCount();
        card.line =
            Words::updates::done(done.updatedCount(), done.storeOpenedCount(), done.appOpenedCount(), done.storeApp);
    }
    for (const auto& outcome : done.failed()) {
        const auto named = done.names.find(outcome.path);
        const std::string name = named != done.names.end() ? named->second : outcome.path.name();
        card.skipped.push_back({name, Words::updates::step(outcome.step, name)});
    }
    card.offersPutBack = done.canPutBack();
    return card;
}

} // namespace uninstall::views
