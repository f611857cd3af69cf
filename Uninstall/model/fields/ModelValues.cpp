/*
 * Compares result screens by what they show and counts the outcomes of an update run by the kind
 * of their step. The counts share one walk over the outcomes, each with its own test;
 * `openedCount` takes any note, while the store and app counts ask for a particular one.
 */
#include "Uninstall/model/fields/ModelValues.h"

#include <algorithm>

namespace uninstall {

namespace {

// The form of `equal` with both ends compares lengths too: a list that is only the beginning of
// the other is unequal, and so is another order.
bool samePaths(const std::vector<Match>& a, const std::vector<Match>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Match& x, const Match& y) { return x.path == y.path; });
}

} // namespace

bool operator==(const Outcome& a, const Outcome& b)
{
    if (!(a.run == b.run) || a.area != b.area || a.notRecorded != b.notRecorded)
        return false;
    // Compared first, so the next test may read `b.putBack` as soon as `a.putBack` holds a value.
    if (a.putBack.has_value() != b.putBack.has_value())
        return false;
    if (a.putBack && a.putBack->restored != b.putBack->restored)
        return false;
    if (a.stayed.has_value() != b.stayed.has_value() || a.stayedSkipped != b.stayedSkipped)
        return false;
    // Both lists are present or both absent by now. Two absent ones are equal; an absent and an
    // empty one were told apart above.
    return !a.stayed || samePaths(*a.stayed, *b.stayed);
}

const AppIcon& AppIcon::placeholder()
{
    // A local static is built exactly once, even when several threads make the first call
    // together.
    static const AppIcon shared{};
    return shared;
}

namespace {

std::int64_t countSteps(const std::vector<UpdateRun::Outcome>& outcomes, auto&& counts)
{
    return std::count_if(outcomes.begin(), outcomes.end(),
                         [&](const UpdateRun::Outcome& outcome) { return counts(outcome.step); });
}

bool openedWith(const UpdateStep& step, UpdateFinding::Note note)
{
    // Null for a step of any other kind, which then matches no note.
    const auto* opened = std::get_if<UpdateSteps::Opened>(&step);
    return opened && opened->note == note;
}

} // namespace

std::int64_t UpdateDone::updatedCount() const
{
    return countSteps(outcomes,
                      [](const UpdateStep& step) { return std::holds_alternative<UpdateSteps::Updated>(step); });
}

std::int64_t UpdateDone::storeOpenedCount() const
{
    return countSteps(outcomes, [](const UpdateStep& step) { return openedWith(step, UpdateFinding::Note::appStore); });
}

std::int64_t UpdateDone::appOpenedCount() const
{
    return countSteps(outcomes, [](const UpdateStep& step) { return openedWith(step, UpdateFinding::Note::openApp); });
}

std::int64_t UpdateDone::openedCount() const
{
    return countSteps(outcomes,
                      [](const UpdateStep& step) { return std::holds_alternative<UpdateSteps::Opened>(step); });
}

std::vector<UpdateRun::Outcome> UpdateDone::failed() const
{
    std::vector<UpdateRun::Outcome> kept;
    for (const auto& outcome : outcomes)
        if (std::holds_alternative<UpdateSteps::Failed>(outcome.step) ||
            std::holds_alternative<UpdateSteps::Stopped>(outcome.step))
            kept.push_back(outcome);
    return kept;
}

bool UpdateDone::canPutBack() const
{
    // Asks whether a count is present, not how large it is: a `putBack` of 0 already gives false.
    return !putBack && std::any_of(outcomes.begin(), outcomes.end(),
                                   [](const UpdateRun::Outcome& outcome) { return outcome.swap.has_value(); });
}

} // namespace uninstall
