#pragma once

#include "platform/json/JSONFwd.h"

#include <array>
#include <cstdint>
#include <optional>

namespace uninstall {

/// The display group of a match, which orders an app's matches on screen. The raw value is the
/// position from 1, and groups compare in that order (`app` first).
enum class FileGroup : std::uint8_t {
    app = 1,
    settings,
    cache,
    savedWindows,
    ownData,
    background,
    installer,
    shared,
    probably,
    documents,
    iCloud,
    needsPassword,
};

int rawValue(FileGroup group);
/// The group with that raw value; nothing outside 1...12.
std::optional<FileGroup> fileGroup(int raw);
const std::array<FileGroup, 12>& allFileGroups();

/// The raw value as a JSON integer.
void to_json(platform::JSON& json, FileGroup group);
void from_json(const platform::JSON& json, FileGroup& group);

} // namespace uninstall
