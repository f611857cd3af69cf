/*
 * Keeps the runs newest first by inserting at the front, and finds a run by a linear search on its
 * id, which `update` shares.
 */
#include "UninstallCore/journal/Journal.h"

#include "platform/json/JSON.h"

#include <algorithm>

namespace uninstall {

using platform::JSON;
namespace json = platform::json;

void Journal::add(JournalRun run)
{
    runs.insert(runs.begin(), std::move(run));
    // With 50 runs held, the insert makes 51 and this drops the last one, the oldest.
    if (runs.size() > limit)
        runs.resize(limit);
}

bool Journal::update(const JournalRun& run)
{
    JournalRun* held = this->run(run.id);
    if (!held)
        return false;
    *held = run;
    return true;
}

const JournalRun* Journal::run(const platform::UUID& id) const
{
    const auto found = std::find_if(runs.begin(), runs.end(), [&](const JournalRun& held) { return held.id == id; });
    return found == runs.end() ? nullptr : &*found;
}

// `as_const` picks the const overload; without it this would call itself without end.
JournalRun* Journal::run(const platform::UUID& id) { return const_cast<JournalRun*>(std::as_const(*this).run(id)); }

void to_json(JSON& value, const Journal& journal)
{
    value = JSON::object();
    json::put(value, "runs", journal.runs);
}

void from_json(const JSON& value, Journal& journal)
{
    journal.runs = json::field<std::vector<JournalRun>>(value, "runs");
}

} // namespace uninstall
