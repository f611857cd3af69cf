#pragma once

namespace platform::process {

/// The id of the running process, asked each time: a forked child has its own.
int processID();

} // namespace platform::process
