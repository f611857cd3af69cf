// Removing the sure leftovers of removed apps and the ticked browser extensions: both end in a move.
#include "Uninstall/model/state/UninstallModel.h"

#include "UninstallCore/removal/Approval.h"
#include "UninstallCore/safety/Safety.h"
#include "UninstallCore/words/Words.h"

#include <algorithm>
#include <utility>

namespace uninstall {

// Asks before moving leftovers. The chosen matches go into a fresh plan with all of them ticked, a
// preview sorts out what would move, and only an approval made from that preview reaches `move`.
void UninstallModel::confirmSureLeftovers(bool fromApps)
{
    // The rule set is needed below to count the items by app, so nothing is asked before a search
    // has published one.
    if (working() || !leftovers_.sureRule())
        return;
    // From the apps area only sure leftovers go; from the leftovers area every ticked one, sure or not.
    const std::vector<Match> items =
        fromApps ? tickedSure() : (leftoverPlan() ? leftoverPlan()->tickedItems() : std::vector<Match>{});
    if (items.empty())
        return;
    Plan plan(Purpose::leftovers, {}, items);
    plan.tickAll(true);
    Preview::Options options{.running = {}, .fs = env_.fs().get(), .allowed = {}};
    // With a root trash at hand, the preview's `allowed` question is answered yes for every match.
    if (hasRootTrash())
        options.allowed = [](const Match&) { return true; };
    auto approval = Approval::of(Preview(std::move(plan), *env_.trash(), Safety(env_.roots()), options));
    if (!approval) {
        message.set(Words::sure::nothing());
        return;
    }

    const auto& preview = approval->preview();
    const auto groups = leftovers_.sureRule()->appCounts(preview.moving());
    const auto count = static_cast<Words::Count>(preview.moving().size());
    std::string line = Words::sure::line(preview.movingSize()) + "\n";
    // The size line already ends in a line break and each app starts with one, so a blank line
    // parts the size from the apps.
    for (const auto& [name, itemCount] : groups)
        line += "\n" + Words::sure::app(name, itemCount);
    const std::weak_ptr<UninstallModel> weak = weak_from_this();
    const Area area = fromApps ? Area::apps : Area::leftovers;
    // Items may belong to no named app: three items with no groups still give the title an app
    // count of 1.
    confirming.set(tessary::ui::CountedConfirm(
        count, Words::sure::title(count, std::max<Words::Count>(1, static_cast<Words::Count>(groups.size()))), line,
        Words::action.removeLeftovers(count), true, [weak, approval = *approval, area] {
            // The dialog may outlive the model, so it holds the model weakly and keeps its own
            // copy of the approval.
            if (const auto model = weak.lock())
                model->move(approval, area);
        }));
}

void UninstallModel::removeExtensions(bool quitBrowsers)
{
    if (!extensionPlan() || working() || extensionPlan()->ticked().empty())
        return;
    startMove(*extensionPlan(), Area::extensions, quitBrowsers);
}

} // namespace uninstall
