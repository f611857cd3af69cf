// Removing the sure leftovers of removed apps and the ticked browser extensions: both end in a move.
#include "Uninstall/model/removal/MoveArea.h"

#include "Uninstall/model/executor/Task.h"
#include "UninstallCore/leftovers/SureLeftovers.h"
#include "UninstallCore/removal/Approval.h"
#include "UninstallCore/safety/Safety.h"
#include "UninstallCore/words/Words.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace uninstall {

namespace {

/// What removing leftovers asks, or nothing when none of them can move.
struct LeftoverQuestion {
    std::optional<Approval> approval;
    Words::Count count = 0;
    std::string title;
    std::string line;
    std::string button;
};

/// Looks at each item on the disk and words the question: of copies, on any thread.
LeftoverQuestion prepareLeftoverQuestion(std::vector<Match> items, const Places& env, const SureLeftovers& rule)
{
    Plan plan(Purpose::leftovers, {}, std::move(items));
    plan.tickAll(true);
    Preview::Options options{.running = {}, .fs = env.fs().get(), .allowed = {}};
    if (env.hasRootTrash())
        options.allowed = [](const Match&) { return true; };
    LeftoverQuestion question;
    question.approval = Approval::of(Preview(std::move(plan), *env.trash(), Safety(env.roots()), options));
    if (!question.approval)
        return question;

    const auto& preview = question.approval->preview();
    const auto moving = preview.moving();
    const auto groups = rule.appCounts(std::vector<Match>(moving.begin(), moving.end()));
    question.count = static_cast<Words::Count>(preview.moving().size());
    question.line = Words::sure::line(preview.movingSize()) + "\n";
    Words::Count listed = 0;
    for (const auto& [name, itemCount] : groups) {
        question.line += "\n" + Words::sure::app(name, itemCount);
        listed += itemCount;
    }
    // The installer files ticked in the leftovers area belong to no removed app, yet move with the rest:
    // the question lists them too, so that its lines add up to the count it asks about.
    if (listed < question.count)
        question.line += "\n" + Words::sure::app(Words::leftovers::installers(), question.count - listed);
    question.title = Words::sure::title(question.count, static_cast<Words::Count>(groups.size()));
    question.button = Words::action.removeLeftovers(question.count);
    return question;
}

} // namespace

void MoveArea::confirmSureLeftovers(bool fromApps)
{
    if (fields_.working() || !leftovers_.sureRule())
        return;
    // From the apps area only sure leftovers go; from the leftovers area every ticked one, sure or not.
    std::vector<Match> items =
        fromApps ? leftovers_.tickedSure()
                 : (fields_.leftoverPlan() ? fields_.leftoverPlan()->tickedItems() : std::vector<Match>{});
    if (items.empty())
        return;
    const Area area = fromApps ? Area::apps : Area::leftovers;
    const std::int64_t asked = ++leftoversAsked_;
    // Called on the main thread while the area lives; a later request, or a move begun meanwhile, drops it.
    const auto ask = [this, asked, area](LeftoverQuestion& question) {
        if (asked != leftoversAsked_ || fields_.working())
            return;
        if (!question.approval) {
            fields_.message.set(Words::sure::nothing());
            return;
        }
        const std::weak_ptr<MoveArea> weak = self_;
        fields_.confirming.set(tessary::ui::CountedConfirm(question.count, std::move(question.title),
                                                           std::move(question.line), std::move(question.button), true,
                                                           [weak, approval = std::move(*question.approval), area] {
                                                               if (const auto moves = weak.lock())
                                                                   moves->move(approval, area);
                                                           }));
    };
    if (items.size() < confirmOnJobFrom) {
        LeftoverQuestion question = prepareLeftoverQuestion(std::move(items), env_, *leftovers_.sureRule());
        ask(question);
        return;
    }
    // Thousands of items are each looked at on the disk: not on the main thread, which the question
    // reaches once it is worded.
    auto held = std::make_shared<std::vector<Match>>(std::move(items));
    Task::start(Priority::userInitiated, [weak = self_, held, env = env_, rule = *leftovers_.sureRule(), main = main_,
                                          ask](std::stop_token) {
        auto question = std::make_shared<LeftoverQuestion>(prepareLeftoverQuestion(std::move(*held), env, rule));
        main->post([weak, question, ask] {
            if (const auto moves = weak.lock())
                ask(*question);
        });
    });
}

void MoveArea::removeExtensions(bool quitBrowsers)
{
    if (!fields_.extensionPlan() || fields_.working() || fields_.extensionPlan()->ticked().empty())
        return;
    startMove(*fields_.extensionPlan(), Area::extensions, quitBrowsers);
}

} // namespace uninstall
