/*
 * Builds the rows of the file lists from a removal summary and hands ticks back to the model. The
 * row functions are pure: they read the match, the plan and the home folder and return finished
 * texts, while the two tick functions change the model alone. A file row's tick is read from the
 * plan, so a row has to be built again after a tick to show it.
 */
#include "Uninstall/views/SummaryPane/FileLists.h"

#include "TessaryKit/text/Formatting.h"
#include "Uninstall/model/state/UninstallModel.h"
#include "UninstallCore/words/Words.h"

namespace uninstall::views {

std::string folderText(const ItemPath& item, const ItemPath& home)
{
    const ItemPath folder = item.parent();
    if (folder == home)
        return "~";
    // With home /Users/me and the item /Users/me/Library/Caches/x, the folder's parts below home
    // are Library and Caches, which gives "~/Library/Caches". A folder outside home has no such
    // parts and keeps its full path.
    if (const auto below = folder.partsBelow(home)) {
        std::string text = "~";
        for (const std::string& part : *below)
            text += "/" + part;
        return text;
    }
    return folder.string();
}

std::string planAppName(const RemovalSummary& summary)
{
    return summary.apps().empty() ? std::string() : summary.apps().front().title();
}

KindRowFacts kindRow(const RemovalSummary::KindLine& line)
{
    const auto count = static_cast<Words::Count>(line.count());
    KindRowFacts facts{.title = Words::kind(line.kind),
                       .count = Words::kind.count(count),
                       .size = tessary::Formatting::bytes(line.size),
                       .state = line.state};
    facts.spoken = Words::ax::kind(line.kind, count, line.size, line.state);
    return facts;
}

bool kindBoxTicks(tessary::TickState state) { return state != tessary::TickState::on; }

void toggleKind(UninstallModel& model, const RemovalSummary::KindLine& line)
{
    std::vector<ItemPath> paths;
    for (const Match& match : line.items)
        paths.push_back(match.path);
    // All paths go in one call, with false for a fully ticked kind and true for any other state.
    model.untickMatch(paths, kindBoxTicks(line.state));
}

FileRowFacts fileRow(const Match& match, const RemovalSummary& summary, const ItemPath& home)
{
    FileRowFacts facts{.path = match.path,
                       .name = match.path.name(),
                       .folder = folderText(match.path, home),
                       .ticked = summary.plan().isTicked(match.path),
                       .tickable = match.isLikelyOrBetter(),
                       .needsRoot = match.needsRoot,
                       .size = tessary::Formatting::bytes(match.size)};
    facts.tip = facts.folder + " \u00b7 " + Words::reason(match.reason, planAppName(summary));
    facts.spokenName = facts.name + ", " + facts.folder;
    facts.spokenValue = facts.ticked ? Words::item::willMove() : Words::item::willStay();
    return facts;
}

void tickFile(UninstallModel& model, const Match& match, bool ticked)
{
    // The same test as `tickable` in the row, repeated here because a screen reader's action can
    // arrive without the box.
    if (match.isLikelyOrBetter())
        model.tickMatch(match.path, ticked);
}

StaysRowFacts staysRow(const Match& match, const RemovalSummary& summary, const ItemPath& home)
{
    return {.path = match.path,
            .name = match.path.name(),
            .reason = Words::stays(match, planAppName(summary)),
            .folder = folderText(match.path, home),
            .removeToo = match.kind == Kind::receipt};
}

std::string removedTitle(bool open) { return open ? Words::summary::hide() : Words::summary::see(); }

std::string staysTitle(const RemovalSummary& summary)
{
    return Words::summary::stays(static_cast<Words::Count>(summary.stays().size()));
}

// With the login-item line alone the section shows although `staysTitle` counts 0.
bool staysShown(const RemovalSummary& summary) { return !summary.stays().empty() || summary.keepsLoginRow(); }

} // namespace uninstall::views
