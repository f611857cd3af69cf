#pragma once

namespace tessary {

/// The state of one tick mark: a row's, or a group's whose members may be partly ticked.
enum class TickState { on, off, mixed };

} // namespace tessary
