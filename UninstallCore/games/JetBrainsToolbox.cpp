/*
 * Reads install locations from the JetBrains Toolbox state file and relabels the apps that overlap
 * them. The paths from tools go into mark. A missing or misshapen state gives no paths, and mark
 * then leaves the apps as they came.
 */
#include "UninstallCore/games/JetBrainsToolbox.h"

#include "UninstallCore/places/LibraryPlace.h"
#include "platform/json/JSON.h"

#include <algorithm>

namespace uninstall::JetBrainsToolbox {

std::vector<ItemPath> tools(const Roots& roots, const FileSystem& fs)
{
    const auto state = fs.json(placeIn(roots.homeLibrary(), LibraryPlace::applicationSupport)
                                   .appending({"JetBrains", "Toolbox", "state.json"}));
    if (!state || !state->is_object())
        return {};
    const auto found = state->find("tools");
    // One entry that is no object voids the whole list, while an object without a text location is
    // merely skipped below.
    if (found == state->end() || !found->is_array() ||
        !std::all_of(found->begin(), found->end(), [](const platform::JSON& tool) { return tool.is_object(); }))
        return {};
    std::vector<ItemPath> result;
    for (const auto& tool : *found) {
        const auto location = tool.find("installLocation");
        if (location == tool.end() || !location->is_string())
            continue;
        const auto& text = location->get_ref<const std::string&>();
        if (text.starts_with("/"))
            result.emplace_back(text);
    }
    return result;
}

std::vector<AppIdentity> mark(std::vector<AppIdentity> apps, const std::vector<ItemPath>& tools)
{
    for (auto& app : apps) {
        // An overlap in either direction counts: the same path, an app inside the tool folder, or
        // a tool folder inside the app.
        const bool touched = std::any_of(tools.begin(), tools.end(), [&](const ItemPath& tool) {
            return app.path == tool || app.path.isInside(tool) || tool.isInside(app.path);
        });
        if (touched)
            app.source = AppSource::jetBrains;
    }
    return apps;
}

} // namespace uninstall::JetBrainsToolbox
