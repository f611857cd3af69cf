#pragma once

namespace platform::thread {

/// Lowers the calling thread to the background priority that the Mac calls utility: it yields to
/// the user's interactive work. Never fails; a system that refuses leaves the priority as it was.
void useUtilityPriority();

} // namespace platform::thread
