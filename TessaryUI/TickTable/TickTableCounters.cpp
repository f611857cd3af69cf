/*
 * Defines both counters, constant-initialised to zero before any dynamic initialiser runs.
 */
#include "TessaryUI/TickTable/TickTableCounters.h"

namespace tessary::ui {

std::atomic<long> TickTableCounters::makes{0};
std::atomic<long> TickTableCounters::updates{0};

} // namespace tessary::ui
