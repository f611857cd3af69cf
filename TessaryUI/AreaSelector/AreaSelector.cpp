/*
 * Runs the dragging out of a screen area and computes what each panel draws. A pick opens one
 * panel per screen; press, move and release events then update the selection in every panel, and
 * release or cancel leads to `finish`. That closes the panels and parks the callback with its
 * result under a timer token, and `handOver` later restores the activation and calls it. `done_`
 * marks a running pick, while `handing_` holds ended ones, so a new pick can start before the last
 * caller has heard.
 */
#include "TessaryUI/AreaSelector/AreaSelector.h"

#include "TessaryKit/screen/ScreenArea.h"

#include <algorithm>

namespace tessary::ui {

bool activatesPrevious(const std::optional<std::string>& previous, const std::optional<std::string>& own)
{
    return previous != own;
}

AreaSelector::AreaSelector(std::shared_ptr<SelectionScreens> screens, std::shared_ptr<Scheduler> clock)
    : screens_(std::move(screens)), clock_(std::move(clock))
{
}

// `finish` only parks the callback, so the loop after it tells that caller too. Each timer is
// cancelled first because it captures `this`. Callers are told directly here, without activating
// any program.
AreaSelector::~AreaSelector()
{
    // The caller waits on `done`: it hears once, whatever became of the pick.
    if (done_)
        finish(std::nullopt);
    auto handing = std::move(handing_);
    for (auto& [token, pending] : handing) {
        clock_->cancel(token);
        pending.first(pending.second);
    }
}

void AreaSelector::pick(const AreaLook& look, Done done)
{
    if (!done)
        return;
    // One pick at a time: the caller of a second one hears nothing at once.
    if (done_) {
        done(std::nullopt);
        return;
    }
    done_ = std::move(done);
    // Asked before the panels open, since they come up in front of everything and take the keys.
    previous_ = screens_->frontmost();
    const tessary::Point pointer = screens_->pointer();
    panels_.clear();
    bool hinted = false;
    for (const tessary::Rect& frame : screens_->frames()) {
        SelectionPanel panel{.frame = frame, .selection = std::nullopt, .showsHint = false};
        // The upper edges are excluded, so a pointer on the border between two adjoining screens
        // belongs to one of them. `hinted` covers overlapping frames: the first match alone shows
        // the hint.
        const bool under = frame.minX() <= pointer.x && pointer.x < frame.maxX() && frame.minY() <= pointer.y &&
                           pointer.y < frame.maxY();
        panel.showsHint = under && !hinted;
        hinted = hinted || under;
        panels_.push_back(panel);
    }
    screens_->open(panels_, look);
}

void AreaSelector::begin(tessary::Point point)
{
    if (!done_)
        return;
    start_ = point;
    for (std::size_t index = 0; index < panels_.size(); ++index) {
        if (panels_[index].showsHint) {
            panels_[index].showsHint = false;
            screens_->update(index, panels_[index]);
        }
    }
    // Needs `start_` set above, or it would return without doing anything.
    update(point);
}

void AreaSelector::update(tessary::Point point)
{
    if (!done_ || !start_)
        return;
    const tessary::Rect area = ScreenArea::rect(*start_, point);
    for (std::size_t index = 0; index < panels_.size(); ++index) {
        auto& panel = panels_[index];
        // Shifted into the panel's own coordinates but not clipped. With a screen starting at x
        // 1440, an area from 1400 to 1500 runs from -40 to 60 in that panel.
        panel.selection = tessary::Rect(area.minX() - panel.frame.minX(), area.minY() - panel.frame.minY(),
                                        area.width(), area.height());
        screens_->update(index, panel);
    }
}

void AreaSelector::end(tessary::Point point)
{
    if (!done_)
        return;
    // A release without a press, such as of a button held since before the pick, ends it with
    // nothing.
    if (!start_) {
        finish(std::nullopt);
        return;
    }
    const tessary::Rect area = ScreenArea::rect(*start_, point);
    if (!ScreenArea::isUsable(area)) {
        finish(std::nullopt);
        return;
    }
    std::vector<tessary::Rect> frames;
    for (const auto& panel : panels_)
        frames.push_back(panel.frame);
    finish(ScreenArea::visiblePart(frames, area));
}

void AreaSelector::cancel() { finish(std::nullopt); }

void AreaSelector::finish(std::optional<tessary::Rect> result)
{
    if (!done_)
        return;
    // A moved-from std::function has an unspecified state, so it is cleared explicitly;
    // `isPicking` and the guards of the event methods rely on it being empty.
    Done done = std::move(done_);
    done_ = nullptr;
    screens_->close();
    panels_.clear();
    start_.reset();
    // A chosen area waits until the panels are gone from the screen, so that a capture of it does not
    // catch them; a cancel goes at once. Either way the caller hears from the event loop, not from inside
    // the event that ended the pick.
    // The timer may fire at once: the token is known only once `after` returns.
    auto token = std::make_shared<std::optional<Scheduler::Token>>();
    auto pending = std::make_pair(std::move(done), result);
    *token = clock_->after(result ? settle : 0, [this, token] {
        if (*token)
            handOver(**token);
    });
    handing_.emplace(**token, std::move(pending));
}

void AreaSelector::handOver(Scheduler::Token token)
{
    const auto found = handing_.find(token);
    if (found == handing_.end())
        return;
    // Taken out and erased before the call, so the entry cannot be told twice, even if the
    // callback destroys the selector. Nothing touches a member after `done`.
    auto [done, result] = std::move(found->second);
    handing_.erase(found);
    if (previous_ && activatesPrevious(previous_->identifier, screens_->ownIdentifier()))
        screens_->activate(*previous_);
    else
        screens_->giveBackFocus();
    done(result);
}

namespace {

// Keeps a badge `inset` points inside the bounds: the left and bottom edges first, the right and top last.
tessary::Rect heldInside(tessary::Rect badge, tessary::Size bounds, double inset)
{
    double x = std::max(badge.minX(), inset);
    double y = std::max(badge.minY(), inset);
    // When the badge is too large for both insets, the right and top edges win: 120 wide in bounds
    // of 100, x goes from 8 to -28 and the right edge stays at 92.
    x = std::min(x, bounds.width - badge.width() - inset);
    y = std::min(y, bounds.height - badge.height() - inset);
    return tessary::Rect(x, y, badge.width(), badge.height());
}

} // namespace

SelectionDrawing selectionDrawing(tessary::Size bounds, const SelectionPanel& panel, const AreaLook& look,
                                  const TextSize& measure)
{
    SelectionDrawing drawing;
    drawing.bounds = tessary::Rect(0, 0, bounds.width, bounds.height);
    // The cutout is clipped to this view, while the border below keeps the whole selection, so no
    // false edge appears where the selection continues on another screen.
    if (panel.selection) {
        const tessary::Rect inside = panel.selection->intersection(drawing.bounds);
        if (!inside.isEmpty())
            drawing.cutout = inside.standardized();
    }
    if (panel.selection && !panel.selection->isEmpty()) {
        const tessary::Rect selection = panel.selection->standardized();
        // Half a point outwards puts the 1-point white line just outside the selection, its inner
        // side touching the edge.
        drawing.border = tessary::Rect(selection.minX() - 0.5, selection.minY() - 0.5, selection.width() + 1,
                                       selection.height() + 1);
        const std::string text = ScreenArea::sizeText(selection);
        const tessary::Size textSize = measure(text, SelectionDrawing::sizeFont);
        // The padding is 8 points at each side and 4 above and below. For a selection with right
        // edge 300 and bottom 20 and a text of 60 by 15, the badge is 76 by 23 at (224, -11);
        // `heldInside` lifts it to y 8, and the text starts at (232, 12).
        const double width = textSize.width + 16, height = textSize.height + 8;
        const tessary::Rect badge = heldInside(
            tessary::Rect(selection.maxX() - width, selection.minY() - 8 - height, width, height), bounds, 8);
        drawing.size = SelectionBadge{badge, text, {badge.minX() + 8, badge.minY() + 4}};
    }
    if (panel.showsHint && !look.hint.empty()) {
        const tessary::Size textSize = measure(look.hint, SelectionDrawing::hintFont);
        const double width = textSize.width + 32, height = textSize.height + 18;
        const tessary::Rect badge = heldInside(
            tessary::Rect((bounds.width - width) / 2, (bounds.height - height) / 2, width, height), bounds, 8);
        drawing.hint = SelectionBadge{badge, look.hint, {badge.minX() + 16, badge.minY() + 9}};
    }
    return drawing;
}

} // namespace tessary::ui
