// Removing the sure leftovers of removed apps and the ticked browser extensions: both end in a move.
#include "Uninstall/model/removal/MoveArea.h"

#include "UninstallCore/removal/Approval.h"
#include "UninstallCore/safety/Safety.h"
#include "UninstallCore/words/Words.h"

#include <algorithm>
#include <utility>

namespace uninstall {

void MoveArea::confirmSureLeftovers(bool fromApps)
{
    if (fields_.working() || !leftovers_.sureRule())
        return;
    // From the apps area only sure leftovers go; from the leftovers area every ticked one, sure or not.
    const std::vector<Match> items =
        fromApps ? leftovers_.tickedSure()
                 : (fields_.leftoverPlan() ? fields_.leftoverPlan()->tickedItems() : std::vector<Match>{});
    if (items.empty())
        return;
    Plan plan(Purpose::leftovers, {}, items);
    plan.tickAll(true);
    Preview::Options options{.running = {}, .fs = env_.fs().get(), .allowed = {}};
    if (env_.hasRootTrash())
        options.allowed = [](const Match&) { return true; };
    auto approval = Approval::of(Preview(std::move(plan), *env_.trash(), Safety(env_.roots()), options));
    if (!approval) {
        fields_.message.set(Words::sure::nothing());
        return;
    }

    const auto& preview = approval->preview();
    const auto groups = leftovers_.sureRule()->appCounts(preview.moving());
    const auto count = static_cast<Words::Count>(preview.moving().size());
    std::string line = Words::sure::line(preview.movingSize()) + "\n";
    Words::Count listed = 0;
    for (const auto& [name, itemCount] : groups) {
        line += "\n" + Words::sure::app(name, itemCount);
        listed += itemCount;
    }
    // The installer files ticked in the leftovers area belong to no removed app, yet move with the rest:
    // the question lists them too, so that its lines add up to the count it asks about.
    if (listed < count)
        line += "\n" + Words::sure::app(Words::leftovers::installers(), count - listed);
    const std::weak_ptr<MoveArea> weak = self_;
    const Area area = fromApps ? Area::apps : Area::leftovers;
    fields_.confirming.set(
        tessary::ui::CountedConfirm(count, Words::sure::title(count, static_cast<Words::Count>(groups.size())), line,
                                    Words::action.removeLeftovers(count), true, [weak, approval = *approval, area] {
                                        if (const auto moves = weak.lock())
                                            moves->move(approval, area);
                                    }));
}

void MoveArea::removeExtensions(bool quitBrowsers)
{
    if (!fields_.extensionPlan() || fields_.working() || fields_.extensionPlan()->ticked().empty())
        return;
    startMove(*fields_.extensionPlan(), Area::extensions, quitBrowsers);
}

} // namespace uninstall
