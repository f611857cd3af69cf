#pragma once

namespace uninstall {

/// The error of a door operation that ran out of its own time: a tool that overran its limit and was
/// ended, or one that never started. The install flow tells it apart from every other failure.
struct UpdateTimeout {
    friend bool operator==(const UpdateTimeout&, const UpdateTimeout&) = default;
};

} // namespace uninstall
