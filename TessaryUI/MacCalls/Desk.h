#pragma once

#include "TessaryUI/FlowShell/Pasteboard.h"
#include "platform/text/URL.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tessary::ui {

/// What an open panel is asked for. Every field is given; none has a default.
struct OpenAsk {
    /// Folders and not files when true, files and not folders when false.
    bool folders;
    /// The file-name extensions that may be chosen ("pdf", "app"); empty allows every file.
    std::vector<std::string> types;
    bool multiple;
    /// The folder shown first.
    std::optional<platform::URL> start;
    /// The panel's own text when none.
    std::optional<std::string> message;
    /// The title of the confirm button; the panel's own when none.
    std::optional<std::string> prompt;
    bool canCreateFolders;
};

/// What a save panel is asked for. Every field is given; none has a default.
struct SaveAsk {
    /// The proposed file name.
    std::string name;
    /// The file-name extensions offered; empty leaves the panel's own.
    std::vector<std::string> types;
    std::optional<platform::URL> start;
};

/// The parts of the live system calls that only the window system can do: quitting, the panels, the
/// clipboard and the file manager on the session bus. The program installs the live one first thing;
/// until it does, the live calls that need it do nothing.
class Desk {
public:
    virtual ~Desk() = default;
    /// Asks the application to quit, as the Quit command does.
    virtual void quit() = 0;
    /// Runs an open panel until the user closes it: the chosen items, none when cancelled.
    virtual std::vector<platform::URL> openPanel(const OpenAsk& ask) = 0;
    /// Runs a save panel until the user closes it: the chosen file, none when cancelled.
    virtual std::optional<platform::URL> savePanel(const SaveAsk& ask) = 0;
    virtual Pasteboard& pasteboard() = 0;
    /// Asks a file manager on the session bus to show the items selected; false when none offers to.
    virtual bool showItems(const std::vector<platform::URL>& items) = 0;
    /// Asks the window manager to bring up the window of an app that runs as these processes, as the Mac
    /// brings up an app it is asked to open that runs already; false when none of them has a window to
    /// bring up (a desk without windows has none). Safe from any thread.
    virtual bool bringUp(const std::vector<int>& /*processes*/) { return false; }

    /// Makes `desk` the one the live calls use; none takes it away again. Safe from any thread.
    static void install(std::shared_ptr<Desk> desk);
    /// The desk installed last; nothing before the first.
    static std::shared_ptr<Desk> installed();
};

} // namespace tessary::ui
