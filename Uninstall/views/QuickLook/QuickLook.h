#pragma once

#include "platform/text/URL.h"

#include <cstddef>
#include <functional>
#include <optional>

/// The one way the views preview a file: `show` hands its URL to the run's shared source and asks the
/// shared preview panel, when there is one, to read it again and come to the front. Main thread only.
namespace uninstall::views::QuickLook {

/// What the panel previews: one item while a URL is set, none before.
class Source {
public:
    std::optional<platform::URL> url;

    std::size_t numberOfPreviewItems() const { return url ? 1 : 0; }
    /// The URL whatever the index; nothing while none is set.
    std::optional<platform::URL> previewItem(std::size_t) const { return url; }
};

/// The window that previews the source's item.
class PreviewPanel {
public:
    virtual ~PreviewPanel() = default;
    virtual void setDataSource(const Source* source) = 0;
    /// Reads the source's item again, dropping what it showed.
    virtual void reloadData() = 0;
    virtual void makeKeyAndOrderFront() = 0;
};

/// Where `show` finds the shared panel; the program sets it once. Without it, or when it answers
/// nothing, `show` only sets the source.
void setSharedPanel(std::function<PreviewPanel*()> panel);

/// The shared source: nothing before the first `show`, then the same one for the rest of the run.
const Source* sharedSource();

void show(const platform::URL& url);

} // namespace uninstall::views::QuickLook
