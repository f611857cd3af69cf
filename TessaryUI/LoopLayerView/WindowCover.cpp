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
    // What each window above covers of the area, as rectangles.
    std::vector<tessary::Rect> covers;
    for (auto above = std::next(found); above != stack.end(); ++above) {
        if (!above->mapped || !above->opaque)
            continue;
        const tessary::Rect frame = above->frame.standardized();
        const auto add = [&](const tessary::Rect& part) {
            const tessary::Rect common = part.intersection(shown);
            if (!common.isEmpty())
                covers.push_back(common);
        };
        if (!above->shape) {
            add(frame);
            continue;
        }
        for (const tessary::Rect& part : *above->shape) {
            const tessary::Rect placed = part.standardized();
            add(tessary::Rect(placed.minX() + frame.minX() + above->border,
                              placed.minY() + frame.minY() + above->border, placed.width(), placed.height())
                    .intersection(frame));
        }
    }
    // Less than the area in all, overlaps counted twice, leaves some of it in sight: most windows are
    // seen, and this tells so without cutting the area into the many pieces a screen of small windows
    // would make of it.
    double reach = 0;
    for (const tessary::Rect& cover : covers)
        reach += cover.width() * cover.height();
    if (reach < shown.width() * shown.height())
        return false;
    // The largest first: what is covered does not hang on the order, and a large window leaves few pieces.
    std::sort(covers.begin(), covers.end(), [](const tessary::Rect& one, const tessary::Rect& other) {
        return one.width() * one.height() > other.width() * other.height();
    });
    std::vector<tessary::Rect> left = {shown};
    for (const tessary::Rect& cover : covers) {
        cutAway(left, cover);
        if (left.empty())
            return true;
    }
    return false;
}

} // namespace tessary::ui
