/*
 * Keeps the windows in one vector whose order is the stacking order, bottom first, and applies
 * single changes to it. A change looks its window up by id from front to back and passes over an
 * id it does not find. Restacking takes the element out and inserts it again, so a pointer from
 * `find` must not be kept across a change.
 */
#include "TessaryUI/LoopLayerView/WindowStack.h"

#include <algorithm>

namespace tessary::ui {

void WindowStack::reset(std::vector<StackedWindow> windows) { windows_ = std::move(windows); }

std::vector<StackedWindow>::iterator WindowStack::at(std::uint32_t id)
{
    return std::find_if(windows_.begin(), windows_.end(),
                        [id](const StackedWindow& window) { return window.id == id; });
}

const StackedWindow* WindowStack::find(std::uint32_t id) const
{
    const auto found =
        std::find_if(windows_.begin(), windows_.end(), [id](const StackedWindow& window) { return window.id == id; });
    return found == windows_.end() ? nullptr : &*found;
}

StackedWindow* WindowStack::find(std::uint32_t id)
{
    const auto found = at(id);
    return found == windows_.end() ? nullptr : &*found;
}

void WindowStack::add(const StackedWindow& window)
{
    if (!find(window.id))
        windows_.push_back(window);
}

void WindowStack::remove(std::uint32_t id)
{
    const auto found = at(id);
    if (found != windows_.end())
        windows_.erase(found);
}

void WindowStack::setMapped(std::uint32_t id, bool mapped)
{
    if (StackedWindow* window = find(id))
        window->mapped = mapped;
}

bool WindowStack::configure(std::uint32_t id, const tessary::Rect& frame, double border, std::uint32_t above)
{
    const auto found = at(id);
    if (found == windows_.end())
        return true;
    found->frame = frame;
    found->border = border;
    if (above == id)
        return true;
    // The new frame and border are stored by now, so a false answer means only that the order was
    // left alone.
    if (above != 0 && !find(above))
        return false;
    StackedWindow moved = std::move(*found);
    windows_.erase(found);
    // Looked up after the erase, which shifts positions: with A, B, C and A put above C, the erase
    // leaves B, C and the insert gives B, C, A.
    const auto below = above == 0 ? windows_.begin() : std::next(at(above));
    windows_.insert(below, std::move(moved));
    return true;
}

void WindowStack::move(std::uint32_t id, double x, double y)
{
    if (StackedWindow* window = find(id))
        window->frame = tessary::Rect(x, y, window->frame.width(), window->frame.height());
}

void WindowStack::circulate(std::uint32_t id, bool toTop)
{
    const auto found = at(id);
    if (found == windows_.end())
        return;
    StackedWindow moved = std::move(*found);
    windows_.erase(found);
    windows_.insert(toTop ? windows_.end() : windows_.begin(), std::move(moved));
}

} // namespace tessary::ui
