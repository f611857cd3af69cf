/*
 * Draws the menu-bar glyph and its status badge, for a tray icon and for a QML item. `statusGlyph`
 * does the shared work: it clears a hole in the base image, then draws the badge's shapes into it.
 * `statusGlyphIcon` wraps the result as a mask icon, while `StatusGlyphView::paint` renders a
 * symbol at the window's pixel ratio, badges it and tints it. The view's setters skip values that
 * change nothing and otherwise end in `changed`, which schedules a repaint and notifies QML.
 */
#include "TessaryUI/quick/WindowPieces/StatusGlyphImage.h"

#include "TessaryUI/quick/Symbols/SymbolImage.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSvgRenderer>

#include <cmath>

namespace tessary::ui::quick {

namespace {

// Badge rectangles have their origin at the image's bottom left; the painter's is at its top left.
QRectF onImage(const tessary::Rect& rect, double height)
{
    // With height 18, a rectangle from y 2 to y 8 gets its top at 18 - 8 = 10 and reaches down to
    // 16.
    return {rect.minX(), height - rect.maxY(), rect.width(), rect.height()};
}

} // namespace

QImage statusGlyph(const QImage& base, std::optional<StatusGlyph::Mark> mark)
{
    if (!mark || base.isNull())
        return base;
    // An alpha channel is needed for the cut to become transparent. Painting detaches the copy, so
    // `base` keeps its pixels.
    QImage glyph = base.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The painter works in points, not pixels: an image 36 pixels high at ratio 2 is 18 points
    // high.
    const double height = glyph.height() / glyph.devicePixelRatio();
    const StatusGlyph::Badge badge = StatusGlyph::badge(*mark, height);
    QPainter painter(&glyph);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Clear erases whatever the ellipse covers, whatever the brush colour; the brush only has to
    // be there for the shape to be filled.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.setBrush(Qt::black);
    painter.drawEllipse(onImage(badge.cut, height));
    // Back to normal drawing, or the marks would erase as well.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (const auto& shape : badge.marks) {
        const QRectF frame = onImage(shape.frame, height);
        if (shape.oval)
            painter.drawEllipse(frame);
        else
            painter.drawRoundedRect(frame, shape.radius, shape.radius);
    }
    return glyph;
}

QIcon statusGlyphIcon(const QImage& base, std::optional<StatusGlyph::Mark> mark)
{
    QIcon icon(QPixmap::fromImage(statusGlyph(base, mark)));
    icon.setIsMask(true);
    return icon;
}

StatusGlyphView::StatusGlyphView(QQuickItem* parent) : QQuickPaintedItem(parent) { setImplicitSize(size_, size_); }

void StatusGlyphView::setSymbol(const QString& symbol)
{
    if (symbol_ == symbol)
        return;
    symbol_ = symbol;
    changed();
}

void StatusGlyphView::setMark(const QString& mark)
{
    if (mark_ == mark)
        return;
    mark_ = mark;
    changed();
}

void StatusGlyphView::setSize(qreal size)
{
    // NaN never equals `size_`, so the finite check is what stops it. Zero is accepted, and
    // `paint` then draws nothing.
    if (size_ == size || !std::isfinite(size) || size < 0)
        return;
    size_ = size;
    setImplicitSize(size_, size_);
    changed();
}

void StatusGlyphView::setColor(const QColor& color)
{
    if (color_ == color)
        return;
    color_ = color;
    changed();
}

void StatusGlyphView::setDescription(const QString& description)
{
    if (description_ == description)
        return;
    description_ = description;
    changed();
}

std::optional<StatusGlyph::Mark> StatusGlyphView::parsedMark() const
{
    if (mark_ == QLatin1String("paused"))
        return StatusGlyph::Mark::paused;
    if (mark_ == QLatin1String("attention"))
        return StatusGlyph::Mark::attention;
    return std::nullopt;
}

QString StatusGlyphView::spokenText() const
{
    const auto mark = parsedMark();
    return mark ? QString::fromStdString(StatusGlyph::description(description_.toStdString(), *mark)) : description_;
}

void StatusGlyphView::changed()
{
    update();
    emit glyphChanged();
}

void StatusGlyphView::paint(QPainter* painter)
{
    const QString path = SymbolImage::resourcePath(symbol_);
    if (path.isEmpty() || size_ <= 0)
        return;
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Rounded up so that no fraction of a pixel is lost: 18 points at ratio 1.25 are 22.5 pixels,
    // which become 23.
    const int pixels = int(std::ceil(size_ * ratio));
    QImage base(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    base.fill(Qt::transparent);
    {
        QPainter onBase(&base);
        // Rendered in raw pixels, as the image's ratio is still 1 here; the ratio is set once this
        // painter has ended.
        QSvgRenderer(path).render(&onBase, QRectF(0, 0, pixels, pixels));
    }
    base.setDevicePixelRatio(ratio);
    QImage glyph = statusGlyph(base, parsedMark());
    {
        // A menu bar tints a template glyph: its shape in the bar's colour.
        QPainter tint(&glyph);
        // SourceIn replaces the colour but keeps the glyph's alpha, so the hole around the badge
        // stays clear.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(QRectF(0, 0, size_, size_), color_);
    }
    const QPointF at((width() - size_) / 2, (height() - size_) / 2);
    painter->drawImage(at, glyph);
}

} // namespace tessary::ui::quick
