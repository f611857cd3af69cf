#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace tessary {

/// The stages of the family's one shape of work: start, scan, look at the results, review what will
/// happen, let it run, see it done. `start` is the first; from `done` the user goes back to the results.
enum class FlowStage : std::uint8_t {
#define FLOW_STAGE(name) name,
#include "TessaryKit/flow/FlowStage.def"
#undef FLOW_STAGE
};

/// What the user does to move between stages.
enum class FlowMove : std::uint8_t {
#define FLOW_MOVE(name) name,
#include "TessaryKit/flow/FlowMove.def"
#undef FLOW_MOVE
};

inline constexpr std::array allFlowStages{
#define FLOW_STAGE(name) FlowStage::name,
#include "TessaryKit/flow/FlowStage.def"
#undef FLOW_STAGE
};

inline constexpr std::array allFlowMoves{
#define FLOW_MOVE(name) FlowMove::name,
#include "TessaryKit/flow/FlowMove.def"
#undef FLOW_MOVE
};

/// The stage the move leads to from this one; nothing when the move is not allowed here, and the
/// flow stays where it is.
std::optional<FlowStage> after(FlowStage stage, FlowMove move);

} // namespace tessary
