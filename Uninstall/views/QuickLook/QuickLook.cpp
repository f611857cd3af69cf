#include "Uninstall/views/QuickLook/QuickLook.h"

namespace uninstall::views::QuickLook {

namespace {

// Made on first use and kept for the run: the panel keeps a pointer to it as its data source.
Source* shared = nullptr;

std::function<PreviewPanel*()>& panelLookup()
{
    static std::function<PreviewPanel*()> lookup;
    return lookup;
}

} // namespace

void setSharedPanel(std::function<PreviewPanel*()> panel) { panelLookup() = std::move(panel); }

const Source* sharedSource() { return shared; }

void show(const platform::URL& url)
{
    if (!shared) {
        static Source source;
        shared = &source;
    }
    shared->url = url;
    PreviewPanel* panel = panelLookup() ? panelLookup()() : nullptr;
    if (!panel)
        return;
    panel->setDataSource(shared);
    panel->reloadData();
    panel->makeKeyAndOrderFront();
}

} // namespace uninstall::views::QuickLook
