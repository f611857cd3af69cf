/*
 * Adds up the sizes in one removal's record, turns the record into JSON and back, and hashes it.
 * The writer and the reader meet only in their key strings, so a key renamed in one must be
 * renamed in the other. A new field needs a line in both, and one in the hash if it is to count
 * there, while the defaulted equality picks it up by itself.
 */
#include "UninstallCore/journal/JournalRun.h"

#include "platform/base/Hashing.h"
#include "platform/base/Saturating.h"
#include "platform/json/JSON.h"

namespace uninstall {

using platform::JSON;
namespace json = platform::json;

std::int64_t JournalRun::totalSize() const
{
    // Sizes come from the journal's file, which may hold any 64-bit number: the sum stops at either end
    // of its range.
    std::int64_t total = 0;
    // Clamping happens at each step, so order can matter: at the maximum, adding 1 changes
    // nothing, and a following -5 gives the maximum less 5. Skipped items add nothing.
    for (const auto& entry : entries)
        total = platform::saturatingSum(total, entry.size);
    return total;
}

void to_json(JSON& value, const JournalRun& run)
{
    value = JSON::object();
    json::put(value, "id", run.id);
    json::put(value, "date", run.date);
    json::put(value, "purpose", run.purpose);
    json::put(value, "appNames", run.appNames);
    json::put(value, "appIDs", run.appIDs);
    json::put(value, "entries", run.entries.items());
    json::put(value, "skipped", run.skipped.items());
    json::put(value, "putBack", run.putBack);
    json::put(value, "dockTiles", run.dockTiles);
    json::put(value, "appTeams", run.appTeams);
}

// Fields are assigned in turn, so an exception partway leaves the earlier ones already
// overwritten.
void from_json(const JSON& value, JournalRun& run)
{
    run.id = json::field<platform::UUID>(value, "id");
    run.date = json::field<platform::Date>(value, "date");
    run.purpose = json::field<Purpose>(value, "purpose");
    // The lengths of the parallel lists are not compared here.
    run.appNames = json::field<std::vector<std::string>>(value, "appNames");
    run.appIDs = json::field<std::vector<std::string>>(value, "appIDs");
    run.entries = json::field<std::vector<JournalEntry>>(value, "entries");
    run.skipped = json::field<std::vector<Skip>>(value, "skipped");
    run.putBack = json::field<std::optional<platform::Date>>(value, "putBack");
    run.dockTiles = json::field<std::optional<std::vector<platform::Bytes>>>(value, "dockTiles");
    run.appTeams = json::field<std::optional<std::vector<std::optional<std::string>>>>(value, "appTeams");
}

} // namespace uninstall

// Equal runs must hash alike, so only values that equality compares may go in. List lengths are
// not mixed in: names {a, b} with IDs {c} hash like names {a} with IDs {b, c}, and equality tells
// them apart.
std::size_t std::hash<uninstall::JournalRun>::operator()(const uninstall::JournalRun& run) const noexcept
{
    std::size_t seed = std::hash<platform::UUID>{}(run.id);
    platform::hashCombine(seed, run.date.secondsSince1970);
    platform::hashCombine(seed, static_cast<int>(run.purpose));
    for (const auto& name : run.appNames)
        platform::hashCombine(seed, name);
    for (const auto& id : run.appIDs)
        platform::hashCombine(seed, id);
    for (const auto& entry : run.entries)
        platform::hashCombine(seed, entry);
    for (const auto& skip : run.skipped)
        platform::hashCombine(seed, skip);
    platform::hashCombine(seed, run.putBack.has_value());
    if (run.putBack)
        platform::hashCombine(seed, run.putBack->secondsSince1970);
    // The flag keeps an absent list apart from an empty one, which adds no tiles to the seed.
    platform::hashCombine(seed, run.dockTiles.has_value());
    if (run.dockTiles)
        for (const auto& tile : *run.dockTiles)
            platform::hashCombine(seed, std::string_view(reinterpret_cast<const char*>(tile.data()), tile.size()));
    platform::hashCombine(seed, run.appTeams.has_value());
    // An absent team goes in as one zero byte, distinct from an empty string; the explicit length
    // 1 keeps that byte.
    if (run.appTeams)
        for (const auto& team : *run.appTeams)
            platform::hashCombine(seed, team.value_or(std::string("\0", 1)));
    return seed;
}
