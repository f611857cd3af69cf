/*
 * Builds the data of a floating result card and works out the look of the card and its badge. The
 * card holds its content and callbacks; the two look functions keep nothing between calls and
 * compute their result from the outcome, accent, colour scheme and visibility passed in.
 * `appeared` and `noticeCardLook` both take the offscreen flag, which makes a card silent in one
 * and opaque in the other.
 */
#include "TessaryUI/LookPieces/NoticeCard.h"

#include "TessaryKit/text/Copy.h"
#include "TessaryUI/DoingPieces/Announce.h"

namespace tessary::ui {

NoticeCard::NoticeCard(NoticeOutcome outcome, std::optional<std::string> symbol, std::string title,
                       std::optional<std::string> preview, std::optional<std::string> detail,
                       std::optional<Folder> folder, std::vector<Action> actions, double width)
    : outcome(outcome),
      symbol(std::move(symbol)),
      title(std::move(title)),
      preview(std::move(preview)),
      detail(std::move(detail)),
      actions(std::move(actions)),
      folder(std::move(folder)),
      width(width)
{
    // `this->` is needed: the plain name means the parameter, which was moved from above. Four
    // actions passed in leave the first two, in order; one or none is kept as it is.
    if (this->actions.size() > maxActions)
        this->actions.resize(maxActions);
}

std::optional<std::string> NoticeCard::folderLabel() const
{
    if (!folder)
        return std::nullopt;
    return Copy::Doing::showFolder(folder->name);
}

void NoticeCard::appeared(bool offscreen) const
{
    if (!offscreen)
        Announce::post(title);
}

NoticeBadgeLook noticeBadgeLook(NoticeOutcome outcome, const std::optional<std::string>& symbol, const Accent& accent)
{
    NoticeBadgeLook badge;
    const bool done = outcome == NoticeOutcome::done;
    // Only a done badge uses the caller's symbol. Failed and locked ignore it and keep the default
    // `Mark::symbol`, since their own symbol must be drawn.
    switch (outcome) {
    case NoticeOutcome::done:
        badge.mark = symbol ? NoticeBadgeLook::Mark::symbol : NoticeBadgeLook::Mark::check;
        badge.symbol = symbol.value_or("");
        break;
    case NoticeOutcome::failed:
        badge.symbol = "exclamationmark.triangle.fill";
        break;
    case NoticeOutcome::locked:
        badge.symbol = "lock.fill";
        break;
    }
    // Failed and locked share one neutral palette, so the symbol alone tells them apart.
    badge.fill = done ? accent.gradient() : Gradient::solid(Surface::control());
    badge.symbolColor = done ? Ink::onAccent() : Ink::secondary();
    badge.edge = Color(0xFFFFFF, done ? 0.3 : 0.1);
    badge.shadow = Shadow{done ? accent.top.opacity(0.35) : Color(), 6, 0, 2};
    return badge;
}

NoticeCardLook noticeCardLook(const Accent& accent, ColorScheme scheme, bool offscreen)
{
    NoticeCardLook look;
    const bool dark = scheme == ColorScheme::dark;
    look.blur = !offscreen;
    // With no blur behind it the fill is opaque, so nothing shows through where nothing is blurred.
    look.fill = {Surface::windowTop().opacity(offscreen ? 1 : 0.82),
                 Surface::windowBottom().opacity(offscreen ? 1 : 0.9)};
    look.glow = accent.top.opacity(dark ? 0.22 : 0.14);
    look.stroke = Surface::cardStroke();
    look.sheen = Surface::sheen().opacity(0.6);
    look.shadow = Shadow{Color(0x000000, dark ? 0.45 : 0.16), 18, 0, 8};
    look.titleColor = Ink::primary();
    look.previewColor = Ink::secondary();
    look.detailColor = Ink::tertiary();
    look.folderColor = accent.ink;
    return look;
}

} // namespace tessary::ui
