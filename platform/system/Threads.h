#pragma once

#include <string_view>

namespace platform::thread {

/// Lowers the calling thread to the background priority that the Mac calls utility: it yields to
/// the user's interactive work. Never fails; a system that refuses leaves the priority as it was.
void useUtilityPriority();

/// The system's number of the calling thread, by which `lowerToUtility` reaches it.
long systemID();

/// Lowers the thread of that number to the utility priority, as `useUtilityPriority` lowers the caller:
/// work whose result is no longer wanted yields to the rest. The caller makes sure the thread has not
/// ended, lest a later thread that took its number be lowered. Never fails.
void lowerToUtility(long thread);

/// Records the calling thread as the program's main thread, the one that draws the windows and must
/// never wait for a tool or a password prompt. The program calls it once, first thing.
void markMain();

/// Whether the calling thread is the one marked as main; false while none is.
bool isMain();

/// Stops the program with `message` when called on the main thread: work that blocks for minutes
/// (a Finder run, a password prompt) belongs on a background thread, and a caller that forgets it
/// is a fault to find at once, not a window that hangs.
void requireNotMain(std::string_view message);

} // namespace platform::thread
