#include "TessaryUI/LoopLayerView/WindowCover.h"

#include <algorithm>
#include <vector>

namespace tessary::ui {

namespace {

/// What of `from` lies outside `cut`: at most four pieces, above, below, left and right of it.
void addUncut(const tessary::Rect& from, const tessary::Rect& cut, std::vector<tessary::Rect>& pieces)
{
    const tessary::Rect common = from.intersection(cut);
    if (common.isEmpty()) {
        pieces.push_back(from);
        return;
    }
    const auto add = [&](double x, double y, double width, double height) {
        if (width > 0 && height > 0)
            pieces.emplace_back(x, y, width, height);
    };
    add(from.minX(), from.minY(), from.width(), common.minY() - from.minY());
    add(from.minX(), common.maxY(), from.width(), from.maxY() - common.maxY());
    add(from.minX(), common.minY(), common.minX() - from.minX(), common.height());
    add(common.maxX(), common.minY(), from.maxX() - common.maxX(), common.height());
}

/// Takes what `cut` covers away from `left`.
void cutAway(std::vector<tessary::Rect>& left, const tessary::Rect& cut)
{
    if (cut.isEmpty())
        return;
    std::vector<tessary::Rect> pieces;
    for (const tessary::Rect& piece : left)
        addUncut(piece, cut, pieces);
    left = std::move(pieces);
}

} // namespace

bool coveredWhole(const tessary::Rect& area, const tessary::Rect& screen, std::uint32_t own,
                  std::span<const StackedWindow> stack)
{
    const auto found =
        std::find_if(stack.begin(), stack.end(), [own](const StackedWindow& window) { return window.id == own; });
    if (found == stack.end() || !found->mapped)
        return false;
    const tessary::Rect shown = area.standardized().intersection(screen.standardized());
    if (shown.isEmpty())
        return true;
    std::vector<tessary::Rect> left = {shown};
    for (auto above = std::next(found); above != stack.end(); ++above) {
        if (!above->mapped || !above->opaque)
            continue;
        const tessary::Rect frame = above->frame.standardized();
        if (!above->shape) {
            cutAway(left, frame);
        } else {
            const double x = frame.minX() + above->border;
            const double y = frame.minY() + above->border;
            for (const tessary::Rect& part : *above->shape) {
                const tessary::Rect placed = part.standardized();
                cutAway(left, tessary::Rect(placed.minX() + x, placed.minY() + y, placed.width(), placed.height())
                                  .intersection(frame));
            }
        }
        if (left.empty())
            return true;
    }
    return false;
}

} // namespace tessary::ui
