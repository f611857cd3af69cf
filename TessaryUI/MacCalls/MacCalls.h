#pragma once

#include "TessaryKit/testing/TestHost.h"
#include "TessaryUI/FlowShell/Pasteboard.h"
#include "TessaryUI/MacCalls/Desk.h"
#include "TessaryUI/MacCalls/LoginItem.h"
#include "platform/text/URL.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessary::ui {

/// Every call the kit and the application make on the running desktop, as one table of operations:
/// the application's login item, the login items' settings, quitting, opening URLs, showing files, the
/// open and save panels and the clipboard. Whoever builds a table chooses each operation; the kit builds
/// one, `live`, and tests pass tables of their own wherever a table is taken. Copies share the
/// operations and the pasteboard. The operations are called on the main thread.
struct MacCalls {
    /// True only for a live table.
    bool isLive = false;
    std::function<LoginItem::Status()> loginStatus;
    std::function<LoginItem::Outcome(bool on)> setLogin;
    std::function<void()> openLoginItems;
    std::function<void()> quit;
    std::function<void(const platform::URL& url)> open;
    std::function<void(const std::vector<platform::URL>& items)> reveal;
    std::function<std::vector<platform::URL>(const OpenAsk& ask)> openPanel;
    std::function<std::optional<platform::URL>(const SaveAsk& ask)> savePanel;
    std::shared_ptr<Pasteboard> board;

    /// The live table of this process, made on first use (the desktop's opener is looked for then) with
    /// the build's test-host switch; a copy.
    static MacCalls live();
    /// A live table of its own. Under the test host each operation stops the process with a message that
    /// names it before it does anything (`refusal`). The opener is the one the search path finds now.
    /// `open` opens only absolute URLs, an application bundle by its own program, and returns without
    /// waiting for the start (`Opener::openSoon`); `reveal` asks the desk's file manager, else opens the
    /// first item's folder so; `quit`, the panels and the pasteboard
    /// go through the installed desk.
    static MacCalls makeLive(bool underTestHost);

    /// A table's pasteboard, for those that copy text; a live table stops the process under the test host.
    static Pasteboard& livePasteboard(const MacCalls& calls, bool underTestHost = TestHost::isActive);

    /// "a model under the test host holds the live system calls: pass recording ones" when a live table
    /// is held under the test host; nothing otherwise.
    static std::optional<std::string> problem(bool isLive, bool underTestHost);
    /// Stops the process with that text when it applies.
    static void assertNotLive(const MacCalls& calls, bool underTestHost);

    /// The message a live operation stops with under the test host: its words, then " under the test
    /// host: a test reached the live system calls".
    static std::string refusal(std::string_view words);
};

} // namespace tessary::ui
