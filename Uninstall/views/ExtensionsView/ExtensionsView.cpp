/*
 * Turns the model's browser extensions into plain values for their pane: which content to show,
 * the order of the rows, the text of a row and the notes. Most functions work on values passed in;
 * one overload of extensionsPane reads the model, and toggleExtension writes to it. A toggle
 * computes a complete new set of ticks and hands that over, so the model's own set is never edited
 * in place.
 */
#include "Uninstall/views/ExtensionsView/ExtensionsView.h"

#include "TessaryKit/text/Formatting.h"
#include "Uninstall/model/state/UninstallModel.h"
#include "UninstallCore/words/Words.h"
#include "platform/text/Collation.h"

#include <algorithm>

namespace uninstall::views {

ExtensionsPane extensionsPane(bool resultHere, bool anyExtension)
{
    // The result wins even when no extension is left, so removing the last one still shows its
    // result and not the empty pane.
    if (resultHere)
        return ExtensionsPane::result;
    return anyExtension ? ExtensionsPane::list : ExtensionsPane::nothing;
}

ExtensionsPane extensionsPane(const UninstallModel& model)
{
    return extensionsPane(model.result() && model.result()->area == Area::extensions,
                          !model.extensionsArea().known().empty());
}

std::vector<const BrowserExtension*> sortedExtensions(const std::map<ItemPath, BrowserExtension>& extensions)
{
    // The pointers lead into the caller's map, so they are valid only while that map and its
    // entries exist.
    std::vector<const BrowserExtension*> sorted;
    sorted.reserve(extensions.size());
    for (const auto& [path, extension] : extensions)
        sorted.push_back(&extension);
    // The same name in the same browser's other copy is told apart by its path, so the order is stable.
    std::sort(sorted.begin(), sorted.end(), [](const BrowserExtension* a, const BrowserExtension* b) {
        if (const int order = platform::localizedStandardCompare(a->name, b->name); order != 0)
            return order < 0;
        // Compares the names shown, not the enum values, so the order matches what the user reads.
        if (a->browser != b->browser)
            return displayName(a->browser) < displayName(b->browser);
        return a->path() < b->path();
    });
    return sorted;
}

ExtensionRowFacts extensionRow(const BrowserExtension& extension, const std::unordered_set<ItemPath>& ticks)
{
    ExtensionRowFacts row{.path = extension.path(),
                          .name = extension.name,
                          .browser = std::string(displayName(extension.browser)),
                          .profiles = {},
                          .size = tessary::Formatting::bytes(extension.size),
                          .ticked = ticks.contains(extension.path()),
                          .label = {}};
    // Filled after the braces because each step uses the one before: the profiles line needs
    // row.browser, and the label needs the profiles line.
    row.profiles = Words::ext::profiles(static_cast<Words::Count>(extension.profiles.size()), row.browser);
    row.label = Words::isolated(row.name) + ", " + row.profiles;
    return row;
}

std::optional<std::string> stillOpenNote(const std::vector<Blocker>& stuck)
{
    if (stuck.empty())
        return std::nullopt;
    std::vector<std::string> names;
    names.reserve(stuck.size());
    for (const Blocker& blocker : stuck)
        names.push_back(blocker.name);
    return Words::note.stillOpen(names);
}

std::optional<std::string> syncNote(const std::optional<Plan>& plan,
                                    const std::map<ItemPath, BrowserExtension>& extensions)
{
    if (!plan || plan->apps().empty())
        return std::nullopt;
    // Only the plan's first app is looked up, by its path; if the map no longer has it, there is
    // no note, even if later ones are known.
    const auto first = extensions.find(plan->apps().front().path);
    if (first == extensions.end())
        return std::nullopt;
    return Words::ext::syncNote(first->second.browser);
}

std::unordered_set<ItemPath> toggledExtension(std::unordered_set<ItemPath> ticks, const ItemPath& path)
{
    // erase returns how many it removed: 1 means the path was ticked and is now unticked, 0 means
    // it was not, so it is inserted.
    if (!ticks.erase(path))
        ticks.insert(path);
    return ticks;
}

void toggleExtension(UninstallModel& model, const ItemPath& path)
{
    model.setExtensionTicks(toggledExtension(model.extensionTicks(), path));
}

} // namespace uninstall::views
