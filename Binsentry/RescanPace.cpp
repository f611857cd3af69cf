#include "Binsentry/RescanPace.h"

#include <algorithm>

namespace binsentry {

std::optional<double> RescanPace::changed(platform::Date now)
{
    if (waiting_)
        return std::nullopt;
    waiting_ = true;
    if (!last_)
        return 0.0;
    // A clock set back counts as a quiet spell rather than a wait of its whole jump.
    const double since = now.since(*last_);
    return since < 0 ? 0.0 : std::max(0.0, latency - since);
}

void RescanPace::rescanned(platform::Date now)
{
    last_ = now;
    waiting_ = false;
}

} // namespace binsentry
