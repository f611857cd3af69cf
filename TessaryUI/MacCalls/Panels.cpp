/*
 * Turns what a caller asks of an open or save panel into the settings of a file dialog, without
 * showing one. Both kinds pass their types through the same filter builder, whose empty list means
 * every file and whose missing result means no dialog at all.
 */
#include "TessaryUI/MacCalls/Panels.h"

#include "TessaryUI/MacCalls/CallsLog.h"

#include <algorithm>

namespace tessary::ui {

namespace {

bool isPlainExtension(std::string_view type)
{
    // Inner dots may stand, so "tar.gz" passes, while ".pdf", "pdf." and "a..b" do not.
    if (type.empty() || type.front() == '.' || type.back() == '.' || type.find("..") != std::string_view::npos)
        return false;
    // A space, a bracket or "*" would end the pattern, close the list or widen the match.
    return std::all_of(type.begin(), type.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' ||
               c == '_' || c == '.';
    });
}

// None when types are given and none can be offered.
std::optional<std::vector<std::string>> filtersFor(const std::vector<std::string>& types)
{
    if (types.empty())
        return std::vector<std::string>{};
    std::string patterns;
    for (const std::string& type : types) {
        if (!isPlainExtension(type)) {
            callsLog().error("a panel type left out: \"" + type + "\" is no file-name extension");
            continue;
        }
        // The first pattern goes without a leading space: "pdf" and "app" give "*.pdf *.app".
        patterns += (patterns.empty() ? "*." : " *.") + type;
    }
    if (patterns.empty())
        return std::nullopt;
    return std::vector<std::string>{"Files (" + patterns + ")"};
}

} // namespace

std::optional<PanelSetup> panelFor(const OpenAsk& ask)
{
    PanelSetup setup;
    // Folders win over `multiple`, and the types are then not even looked at.
    if (ask.folders) {
        setup.mode = PanelSetup::Mode::openFolder;
    } else {
        setup.mode = ask.multiple ? PanelSetup::Mode::openFiles : PanelSetup::Mode::openFile;
        auto filters = filtersFor(ask.types);
        if (!filters)
            return std::nullopt;
        setup.nameFilters = std::move(*filters);
    }
    setup.start = ask.start;
    setup.title = ask.message;
    setup.acceptLabel = ask.prompt;
    setup.canCreateFolders = ask.canCreateFolders;
    return setup;
}

std::optional<PanelSetup> panelFor(const SaveAsk& ask)
{
    auto filters = filtersFor(ask.types);
    if (!filters)
        return std::nullopt;
    return PanelSetup{
        .mode = PanelSetup::Mode::saveFile, .nameFilters = std::move(*filters), .start = ask.start, .name = ask.name};
}

} // namespace tessary::ui
