/*
 * Turns an entry into a JSON object and back under the same eight keys, and hashes it over the
 * same eight fields.
 */
#include "UninstallCore/journal/JournalEntry.h"

#include "platform/base/Hashing.h"
#include "platform/json/JSON.h"

namespace uninstall {

using platform::JSON;
namespace json = platform::json;

void to_json(JSON& value, const JournalEntry& entry)
{
    // `CoderText::entry` writes these same keys by hand, so a field added or renamed here must
    // change there too, or the two texts of an entry differ.
    value = JSON::object();
    json::put(value, "original", entry.original);
    json::put(value, "trashed", entry.trashed);
    json::put(value, "owner", entry.owner);
    json::put(value, "mode", entry.mode);
    json::put(value, "size", entry.size);
    json::put(value, "fileID", entry.fileID);
    json::put(value, "kind", entry.kind);
    json::put(value, "viaHelper", entry.viaHelper);
}

void from_json(const JSON& value, JournalEntry& entry)
{
    // Fields are assigned one at a time: if reading one throws, those before it already hold their
    // new values.
    entry.original = json::field<ItemPath>(value, "original");
    entry.trashed = json::field<ItemPath>(value, "trashed");
    entry.owner = json::field<std::uint32_t>(value, "owner");
    entry.mode = json::field<std::uint16_t>(value, "mode");
    entry.size = json::field<std::int64_t>(value, "size");
    entry.fileID = json::field<std::uint64_t>(value, "fileID");
    entry.kind = json::field<Kind>(value, "kind");
    entry.viaHelper = json::field<bool>(value, "viaHelper");
}

} // namespace uninstall

std::size_t std::hash<uninstall::JournalEntry>::operator()(const uninstall::JournalEntry& entry) const noexcept
{
    // Each field the defaulted equality compares is mixed in, so entries that differ only in
    // `viaHelper`, say, still feed different values into the seed.
    std::size_t seed = entry.original.hash();
    platform::hashCombine(seed, entry.trashed.hash());
    platform::hashCombine(seed, entry.owner);
    platform::hashCombine(seed, entry.mode);
    platform::hashCombine(seed, entry.size);
    platform::hashCombine(seed, entry.fileID);
    platform::hashCombine(seed, static_cast<int>(entry.kind));
    platform::hashCombine(seed, entry.viaHelper);
    return seed;
}
