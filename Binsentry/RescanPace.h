#pragma once

#include "platform/time/Date.h"

#include <optional>

namespace binsentry {

/// When to look at the folder again after it changed: at once for the first change after a quiet
/// spell, then at most once per `latency`, so that a burst of changes (a folder of apps emptied into
/// the Trash) costs one listing per half second, and the last change of a burst is always looked at.
class RescanPace {
public:
    static constexpr double latency = 0.5;

    /// A change was seen at `now`: the seconds from now after which to rescan (0: at once), or nothing
    /// when a rescan is already waiting that will see it.
    std::optional<double> changed(platform::Date now);
    /// The folder was listed at `now`; a waiting rescan has run.
    void rescanned(platform::Date now);

private:
    std::optional<platform::Date> last_;
    bool waiting_ = false;
};

} // namespace binsentry
