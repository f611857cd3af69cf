#pragma once

#include "TessaryUI/MacCalls/Desk.h"
#include "TessaryUI/MacCalls/Panels.h"
#include "TessaryUI/quick/FlowShell/ClipboardPasteboard.h"

#include <QDBusConnection>

QT_BEGIN_NAMESPACE
class QObject;
class QQmlEngine;
QT_END_NAMESPACE

namespace tessary::ui::quick {

/// The desk of a Qt Quick application, which the program installs first thing (`Desk::install`): Quit
/// asks the `QuitRequest`; the open and save panels are Qt Quick file dialogs run until the user closes
/// them; the pasteboard is the clipboard; items are shown by a file manager on the session bus
/// ("org.freedesktop.FileManager1") when one is there or can be started. Main thread only.
class LiveDesk : public Desk {
public:
    /// Panels are made in `engine` over the application's focus window (its first Qt Quick window
    /// when none has the focus); `bus` is where the file manager is looked for.
    explicit LiveDesk(QQmlEngine& engine, QDBusConnection bus = QDBusConnection::sessionBus());

    void quit() override;
    /// Nothing when there is no window to show a panel over, or no type asked for can be offered.
    std::vector<platform::URL> openPanel(const OpenAsk& ask) override;
    std::optional<platform::URL> savePanel(const SaveAsk& ask) override;
    Pasteboard& pasteboard() override { return clipboard_; }
    /// Sends the request without waiting for the file manager's answer.
    bool showItems(const std::vector<platform::URL>& items) override;
    /// Through the X server, on a connection of its own (`bringUpWindowOf`).
    bool bringUp(const std::vector<int>& processes) override;

private:
    /// The dialog set up and run until it closes: what it chose, none when cancelled or not shown.
    std::vector<platform::URL> run(const PanelSetup& setup);

    QQmlEngine& engine_;
    QDBusConnection bus_;
    ClipboardPasteboard clipboard_;
};

} // namespace tessary::ui::quick
