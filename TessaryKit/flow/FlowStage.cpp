/*
 * Looks up where a move leads in a fixed table of stage and move pairs. The current stage is
 * passed in and the next one handed back, so nothing is stored here and a refused move changes
 * nothing.
 */
#include "TessaryKit/flow/FlowStage.h"

namespace tessary {

namespace {

// A stage and move pair may have one row only: the search stops at its first match, so a second
// row would never be reached.
struct Transition {
    FlowStage from;
    FlowMove move;
    FlowStage to;
};

// Every allowed move; any other pair of stage and move leads nowhere.
constexpr Transition transitions[] = {
    {.from = FlowStage::start, .move = FlowMove::scan, .to = FlowStage::scanning},
    {.from = FlowStage::scanning, .move = FlowMove::finish, .to = FlowStage::results},
    {.from = FlowStage::scanning, .move = FlowMove::stop, .to = FlowStage::results},
    {.from = FlowStage::results, .move = FlowMove::scan, .to = FlowStage::scanning},
    {.from = FlowStage::results, .move = FlowMove::review, .to = FlowStage::review},
    {.from = FlowStage::results, .move = FlowMove::startOver, .to = FlowStage::start},
    {.from = FlowStage::review, .move = FlowMove::back, .to = FlowStage::results},
    {.from = FlowStage::review, .move = FlowMove::run, .to = FlowStage::working},
    {.from = FlowStage::working, .move = FlowMove::finish, .to = FlowStage::done},
    {.from = FlowStage::working, .move = FlowMove::stop, .to = FlowStage::done},
    {.from = FlowStage::done, .move = FlowMove::back, .to = FlowStage::results},
    {.from = FlowStage::done, .move = FlowMove::next, .to = FlowStage::results},
};

} // namespace

std::optional<FlowStage> after(FlowStage stage, FlowMove move)
{
    // Working with stop gives done; working with back matches no row and falls through to the
    // empty result.
    for (const auto& transition : transitions)
        if (transition.from == stage && transition.move == move)
            return transition.to;
    return std::nullopt;
}

} // namespace tessary
