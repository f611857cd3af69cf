#pragma once

#include <atomic>

namespace tessary::ui {

/// Two counters shared by the whole process, both zero at start, for whoever watches the tick tables of
/// a process (a profile counting the cells it saw made and the updates it ran, say). Any thread may read
/// and set them; the tables themselves never touch them.
struct TickTableCounters {
    static std::atomic<long> makes;
    static std::atomic<long> updates;
};

} // namespace tessary::ui
