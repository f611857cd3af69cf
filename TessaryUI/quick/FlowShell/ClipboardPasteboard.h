#pragma once

#include "TessaryUI/FlowShell/Pasteboard.h"

namespace tessary::ui::quick {

/// The system's general pasteboard: the application's clipboard. Main thread only.
class ClipboardPasteboard : public Pasteboard {
public:
    void clearContents() override;
    void setString(const std::string& text) override;
};

} // namespace tessary::ui::quick
