#pragma once

#include <string_view>

namespace platform {

/// Stops the program: a packaging fault, never a run-time condition a user can cause.
[[noreturn]] void fatal(std::string_view message);

} // namespace platform
