#pragma once

#include "TessaryUI/MacCalls/Desk.h"
#include "platform/text/URL.h"

#include <optional>
#include <string>
#include <vector>

namespace tessary::ui {

/// How a file dialog is set up for an open or save panel: what it lets the user choose, the name
/// filters it offers, where it starts and the texts it shows.
struct PanelSetup {
    enum class Mode { openFile, openFiles, openFolder, saveFile };
    Mode mode = Mode::openFile;
    /// Name filters as file dialogs write them ("Files (*.pdf *.app)"); empty offers every file.
    std::vector<std::string> nameFilters{};
    std::optional<platform::URL> start{};
    /// The dialog's title; its own when none.
    std::optional<std::string> title{};
    /// The confirm button's title; the dialog's own when none.
    std::optional<std::string> acceptLabel{};
    bool canCreateFolders = true;
    /// The proposed file name of a save panel.
    std::string name{};
    friend bool operator==(const PanelSetup&, const PanelSetup&) = default;
};

/// The dialog for an open panel. Folders are chosen without a filter. A type that is no plain file-name
/// extension (letters, digits, "+", "-", "_" and inner dots) would change what a filter means and is
/// left out, logged; when types are given and every one is left out there is no dialog, since a panel
/// without them would offer every file.
std::optional<PanelSetup> panelFor(const OpenAsk& ask);
/// The dialog for a save panel; its types are filtered the same way.
std::optional<PanelSetup> panelFor(const SaveAsk& ask);

} // namespace tessary::ui
