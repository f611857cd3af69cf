/*
 * Builds the look of a notice card from its outcome, symbol and folder name together with the
 * context's accent, scheme and offscreen flag. build asks separate rules for the badge and the
 * card, takes the folder's label from a temporary NoticeCard, and converts it all to Qt types.
 * appeared leaves the look alone: it makes a NoticeCard of its own and lets that one announce the
 * title. It reads the outcome and symbol at the moment of the call, so QML has to set them before.
 */
#include "TessaryUI/quick/LookPieces/NoticeCardStyle.h"

#include "TessaryUI/LookPieces/NoticeCard.h"
#include "TessaryUI/quick/Glue/Conversions.h"

#include <QPointF>

namespace tessary::ui::quick {

namespace {

// No behind-window blur is drawn on this platform: the card takes the opaque form it has offscreen.
constexpr bool windowBlurAvailable = false;

// Undefined and null from QML both become nullopt; any other value goes through its string form,
// so the number 7 gives "7".
std::optional<std::string> text(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toString().toStdString();
}

// The match is exact and case-sensitive, so "Failed" also ends up as done.
NoticeOutcome outcomeNamed(const QString& name)
{
    if (name == QLatin1String("failed"))
        return NoticeOutcome::failed;
    if (name == QLatin1String("locked"))
        return NoticeOutcome::locked;
    return NoticeOutcome::done;
}

} // namespace

NoticeCardStyle::NoticeCardStyle(QObject* parent) : Style(parent) {}

void NoticeCardStyle::setOutcome(const QString& outcome) { change(outcome_, outcome); }
void NoticeCardStyle::setSymbol(const QVariant& symbol) { change(symbol_, symbol); }
void NoticeCardStyle::setFolderName(const QVariant& name) { change(folderName_, name); }

void NoticeCardStyle::appeared(const QString& title) const
{
    // This card lives for one call, so only the outcome, symbol and title are filled in and the
    // remaining arguments stay empty.
    const NoticeCard card(outcomeNamed(outcome_), text(symbol_), title.toStdString(), std::nullopt, std::nullopt,
                          std::nullopt, {}, 0);
    // The offscreen flag comes from the context at the time of the call, not from the last look
    // built.
    card.appeared(context().offscreen);
}

NoticeCardStyleLook NoticeCardStyle::build(const StyleContext& context) const
{
    const NoticeBadgeLook badge = noticeBadgeLook(outcomeNamed(outcome_), text(symbol_), context.accent);
    // windowBlurAvailable is false, so the last argument is true on screen as well as offscreen;
    // setting the constant to true would let context.offscreen decide.
    const NoticeCardLook card =
        noticeCardLook(context.accent, context.scheme, context.offscreen || !windowBlurAvailable);
    // Stays empty without a folder name, so the card below is made with no folder.
    std::optional<NoticeCard::Folder> folder;
    if (const auto name = text(folderName_))
        folder = NoticeCard::Folder{*name, {}};
    // Only folderLabel is read from this card, so its outcome is a fixed placeholder; the real one
    // has already gone into the badge above.
    const NoticeCard notice(NoticeOutcome::done, std::nullopt, {}, std::nullopt, std::nullopt, folder, {}, 0);
    const ColorScheme scheme = context.scheme;
    // badgeCheck tells QML which mark to draw, while badgeSymbol is filled in either way. The
    // glow's centre takes only its x from the card's look; its y is fixed at 0.
    return {
        .badgeSize = badge.size,
        .badgeCheck = badge.mark == NoticeBadgeLook::Mark::check,
        .badgeSymbol = QString::fromStdString(badge.symbol),
        .badgeTop = toQColor(badge.fill.top, scheme),
        .badgeBottom = toQColor(badge.fill.bottom, scheme),
        .badgeSymbolSize = badge.symbolFont.size,
        .badgeSymbolWeight = static_cast<int>(toQFontWeight(badge.symbolFont.weight)),
        .badgeSymbolColor = toQColor(badge.symbolColor, scheme),
        .badgeEdge = toQColor(badge.edge, scheme),
        .badgeEdgeWidth = badge.edgeWidth,
        .badgeShadowColor = toQColor(badge.shadow.color, scheme),
        .badgeShadowRadius = badge.shadow.radius,
        .badgeShadowY = badge.shadow.y,
        .spacing = card.spacing,
        .textSpacing = card.textSpacing,
        .buttonSpacing = card.buttonSpacing,
        .paddingX = card.paddingX,
        .paddingY = card.paddingY,
        .radius = card.shape.radius,
        .blur = card.blur,
        .fillTop = toQColor(card.fill.top, scheme),
        .fillBottom = toQColor(card.fill.bottom, scheme),
        .glowColor = toQColor(card.glow, scheme),
        .glowCenter = QPointF(card.glowX, 0),
        .glowStartRadius = card.glowStartRadius,
        .glowEndRadius = card.glowEndRadius,
        .stroke = toQColor(card.stroke, scheme),
        .sheen = toQColor(card.sheen, scheme),
        .strokeWidth = card.strokeWidth,
        .shadowColor = toQColor(card.shadow.color, scheme),
        .shadowRadius = card.shadow.radius,
        .shadowY = card.shadow.y,
        .titleFont = toQFont(card.titleFont),
        .titleColor = toQColor(card.titleColor, scheme),
        .titleLines = card.titleLines,
        .previewFont = toQFont(card.previewFont),
        .previewColor = toQColor(card.previewColor, scheme),
        .previewLines = card.previewLines,
        .detailFont = toQFont(card.detailFont),
        .detailColor = toQColor(card.detailColor, scheme),
        .detailLines = card.detailLines,
        .folderFont = toQFont(card.folderFont),
        .folderColor = toQColor(card.folderColor, scheme),
        .folderLabel = QString::fromStdString(notice.folderLabel().value_or("")),
    };
}

bool NoticeCardStyle::choose(const StyleContext& context) { return keep(look_, build(context)); }

} // namespace tessary::ui::quick
