/*
 * Converts display groups to and from their integer raw values, in code and in JSON. Decoding goes
 * through the same range check as fileGroup, so a stored number outside the range raises an error
 * instead of yielding a group.
 */
#include "UninstallCore/match/FileGroup.h"

#include "platform/json/JSON.h"

#include <string>

namespace uninstall {

int rawValue(FileGroup group) { return static_cast<int>(group); }

std::optional<FileGroup> fileGroup(int raw)
{
    // Checked as an int before the cast: FileGroup is one byte wide, so 257 would otherwise wrap
    // to 1 and pass as app.
    if (raw < rawValue(FileGroup::app) || raw > rawValue(FileGroup::needsPassword))
        return std::nullopt;
    return static_cast<FileGroup>(raw);
}

const std::array<FileGroup, 12>& allFileGroups()
{
    static constexpr std::array<FileGroup, 12> all = [] {
        std::array<FileGroup, 12> groups{};
        for (int i = 0; i < 12; ++i)
            groups[static_cast<std::size_t>(i)] = static_cast<FileGroup>(i + 1);
        return groups;
    }();
    return all;
}

void to_json(platform::JSON& json, FileGroup group) { json = rawValue(group); }

void from_json(const platform::JSON& json, FileGroup& group)
{
    const int raw = platform::json::decode<int>(json);
    const auto found = fileGroup(raw);
    if (!found)
        platform::json::corrupted("Cannot initialize FileGroup from invalid Int value " + std::to_string(raw));
    group = *found;
}

} // namespace uninstall
