#pragma once

#include "UninstallCore/journal/JournalRun.h"
#include "platform/base/UUID.h"
#include "platform/json/JSONFwd.h"

#include <cstddef>
#include <vector>

namespace uninstall {

/// Every removal this program made, newest first, at most `limit` of them: what the log shows and
/// put back works from. A plain value, stored as `journal.json`.
struct Journal {
    /// How many runs the journal keeps; an older one goes when a new one comes.
    static constexpr std::size_t limit = 50;

    std::vector<JournalRun> runs;

    /// Puts the run first, then drops the oldest runs beyond the limit.
    void add(JournalRun run);
    /// Replaces the first run with the same `id`, in its place; false, and nothing changes, when there
    /// is none (the run is not added).
    [[nodiscard]] bool update(const JournalRun& run);
    /// The first run with this identity; nothing when there is none.
    const JournalRun* run(const platform::UUID& id) const;
    JournalRun* run(const platform::UUID& id);

    friend bool operator==(const Journal&, const Journal&) = default;
};

/// An object with the single key "runs".
void to_json(platform::JSON& json, const Journal& journal);
void from_json(const platform::JSON& json, Journal& journal);

} // namespace uninstall
