/*
 * Empties and fills the application's clipboard, reading the given std::string as UTF-8 and doing
 * nothing when Qt gives no clipboard.
 */
#include "TessaryUI/quick/FlowShell/ClipboardPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tessary::ui::quick {

void ClipboardPasteboard::clearContents()
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->clear();
}

void ClipboardPasteboard::setString(const std::string& text)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(QString::fromStdString(text));
}

} // namespace tessary::ui::quick
