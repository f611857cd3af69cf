#pragma once

#include "Uninstall/model/environment/Places.h"
#include "UninstallCore/extensions/BrowserExtension.h"
#include "UninstallCore/paths/ItemPath.h"
#include "UninstallCore/removal/Plan.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace uninstall {

class UninstallModel;

namespace views {

/// What the extensions pane shows, decided in this order: the result screen of a removal of
/// extensions, the list, or that none was found.
enum class ExtensionsPane : std::uint8_t { result, list, nothing };
ExtensionsPane extensionsPane(bool resultHere, bool anyExtension);
/// The same of the model: only a result of the extensions area counts.
ExtensionsPane extensionsPane(const UninstallModel& model);

/// The extensions by name as the Finder sorts names (numbers by value), equal names by their browsers'
/// names; the browsers are mixed in one list.
std::vector<const BrowserExtension*> sortedExtensions(const std::map<ItemPath, BrowserExtension>& extensions);

/// What one extension's row shows.
struct ExtensionRowFacts {
    ItemPath path;
    std::string name;
    std::string browser;
    /// "In 1 Chrome profile", "In 3 Chrome profiles".
    std::string profiles;
    std::string size;
    bool ticked = false;
    /// The row's spoken label: the name, then the profiles line.
    std::string label;

    friend bool operator==(const ExtensionRowFacts&, const ExtensionRowFacts&) = default;
};
ExtensionRowFacts extensionRow(const BrowserExtension& extension, const std::unordered_set<ItemPath>& ticks);

/// "A is still open..." or "A and B are still open..." while a quit left apps open.
std::optional<std::string> stillOpenNote(const std::vector<Blocker>& stuck);

/// The note on browser sync, naming the browser of the plan's first extension, once that plan is built.
std::optional<std::string> syncNote(const std::optional<Plan>& plan,
                                    const std::map<ItemPath, BrowserExtension>& extensions);

/// The ticks with the extension at `path` ticked, or unticked when it was.
std::unordered_set<ItemPath> toggledExtension(std::unordered_set<ItemPath> ticks, const ItemPath& path);

/// A row's toggle: hands the changed ticks to the model, also while extensions are being removed.
void toggleExtension(UninstallModel& model, const ItemPath& path);

} // namespace views
} // namespace uninstall
