#include "TessaryUI/quick/LookPieces/NoticeCardStyle.h"

#include "TessaryUI/LookPieces/NoticeCard.h"
#include "TessaryUI/quick/Glue/Conversions.h"

#include <QPointF>

namespace tessary::ui::quick {

namespace {

// No behind-window blur is drawn on this platform: the card takes the opaque form it has offscreen.
constexpr bool windowBlurAvailable = false;

std::optional<std::string> text(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toString().toStdString();
}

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
    const NoticeCard card(outcomeNamed(outcome_), text(symbol_), title.toStdString(), std::nullopt, std::nullopt,
                          std::nullopt, {}, 0);
    card.appeared(context().offscreen);
}

QVariantMap NoticeCardStyle::build(const StyleContext& context) const
{
    const NoticeBadgeLook badge = noticeBadgeLook(outcomeNamed(outcome_), text(symbol_), context.accent);
    const NoticeCardLook card =
        noticeCardLook(context.accent, context.scheme, context.offscreen || !windowBlurAvailable);
    std::optional<NoticeCard::Folder> folder;
    if (const auto name = text(folderName_))
        folder = NoticeCard::Folder{*name, {}};
    const NoticeCard notice(NoticeOutcome::done, std::nullopt, {}, std::nullopt, std::nullopt, folder, {}, 0);
    const ColorScheme scheme = context.scheme;
    return {
        {QStringLiteral("badgeSize"), badge.size},
        {QStringLiteral("badgeCheck"), badge.mark == NoticeBadgeLook::Mark::check},
        {QStringLiteral("badgeSymbol"), QString::fromStdString(badge.symbol)},
        {QStringLiteral("badgeTop"), toQColor(badge.fill.top, scheme)},
        {QStringLiteral("badgeBottom"), toQColor(badge.fill.bottom, scheme)},
        {QStringLiteral("badgeSymbolSize"), badge.symbolFont.size},
        {QStringLiteral("badgeSymbolWeight"), static_cast<int>(toQFontWeight(badge.symbolFont.weight))},
        {QStringLiteral("badgeSymbolColor"), toQColor(badge.symbolColor, scheme)},
        {QStringLiteral("badgeEdge"), toQColor(badge.edge, scheme)},
        {QStringLiteral("badgeEdgeWidth"), badge.edgeWidth},
        {QStringLiteral("badgeShadowColor"), toQColor(badge.shadow.color, scheme)},
        {QStringLiteral("badgeShadowRadius"), badge.shadow.radius},
        {QStringLiteral("badgeShadowY"), badge.shadow.y},
        {QStringLiteral("spacing"), card.spacing},
        {QStringLiteral("textSpacing"), card.textSpacing},
        {QStringLiteral("buttonSpacing"), card.buttonSpacing},
        {QStringLiteral("paddingX"), card.paddingX},
        {QStringLiteral("paddingY"), card.paddingY},
        {QStringLiteral("radius"), card.shape.radius},
        {QStringLiteral("blur"), card.blur},
        {QStringLiteral("fillTop"), toQColor(card.fill.top, scheme)},
        {QStringLiteral("fillBottom"), toQColor(card.fill.bottom, scheme)},
        {QStringLiteral("glowColor"), toQColor(card.glow, scheme)},
        {QStringLiteral("glowCenter"), QPointF(card.glowX, 0)},
        {QStringLiteral("glowStartRadius"), card.glowStartRadius},
        {QStringLiteral("glowEndRadius"), card.glowEndRadius},
        {QStringLiteral("stroke"), toQColor(card.stroke, scheme)},
        {QStringLiteral("sheen"), toQColor(card.sheen, scheme)},
        {QStringLiteral("strokeWidth"), card.strokeWidth},
        {QStringLiteral("shadowColor"), toQColor(card.shadow.color, scheme)},
        {QStringLiteral("shadowRadius"), card.shadow.radius},
        {QStringLiteral("shadowY"), card.shadow.y},
        {QStringLiteral("titleFont"), toQFont(card.titleFont)},
        {QStringLiteral("titleColor"), toQColor(card.titleColor, scheme)},
        {QStringLiteral("titleLines"), card.titleLines},
        {QStringLiteral("previewFont"), toQFont(card.previewFont)},
        {QStringLiteral("previewColor"), toQColor(card.previewColor, scheme)},
        {QStringLiteral("previewLines"), card.previewLines},
        {QStringLiteral("detailFont"), toQFont(card.detailFont)},
        {QStringLiteral("detailColor"), toQColor(card.detailColor, scheme)},
        {QStringLiteral("detailLines"), card.detailLines},
        {QStringLiteral("folderFont"), toQFont(card.folderFont)},
        {QStringLiteral("folderColor"), toQColor(card.folderColor, scheme)},
        {QStringLiteral("folderLabel"), QString::fromStdString(notice.folderLabel().value_or(""))},
    };
}

} // namespace tessary::ui::quick
