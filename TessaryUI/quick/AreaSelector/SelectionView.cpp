/*
 * Paints one screen's selection panel and passes mouse and Escape input on through callbacks. The
 * setters for a single property copy the current look or panel, change one field and go through
 * `setLook` or `setPanel`, which ask for a repaint and announce the change. Panel rectangles
 * measure y upward from the bottom edge while Qt measures it downward from the top, so each
 * crossing subtracts from the view's height.
 */
#include "TessaryUI/quick/AreaSelector/SelectionView.h"

#include "TessaryUI/quick/Glue/Conversions.h"
#include "TessaryUI/quick/Glue/ScreenCoordinates.h"

#include <QCursor>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace tessary::ui::quick {

namespace {

// The size badge's font is of the monospaced design, so that its digits keep one width as it changes.
QFont selectionFont(const FontToken& token) { return toQFont(token); }

tessary::Size textSize(const std::string& text, const FontToken& token)
{
    // Handed to `selectionDrawing` as its measure. It has to use the same font as `drawBadge`, or
    // the badges would be laid out for text of another width.
    const QFontMetricsF metrics(selectionFont(token));
    return {metrics.horizontalAdvance(QString::fromStdString(text)), metrics.height()};
}

void drawBadge(QPainter& painter, const SelectionBadge& badge, const FontToken& token, double height)
{
    // The badge's upper edge is its maxY: in a view 1000 high, a badge from y = 100 to 124 is
    // drawn with its top at 876.
    const QRectF frame(badge.frame.minX(), height - badge.frame.maxY(), badge.frame.width(), badge.frame.height());
    painter.setPen(QPen(QColor(255, 255, 255, qRound(0.18 * 255)), 1));
    painter.setBrush(QColor::fromRgbF(0.08f, 0.08f, 0.08f, 0.82f));
    // The half-unit inset keeps the one-unit outline inside the frame, and a radius of half the
    // height rounds the ends fully.
    painter.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), frame.height() / 2, frame.height() / 2);
    const QFont font = selectionFont(token);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QFontMetricsF metrics(font);
    // The text's box sits on the origin: its baseline lies the font's descent above.
    painter.drawText(QPointF(badge.textOrigin.x, height - badge.textOrigin.y - metrics.descent()),
                     QString::fromStdString(badge.text));
}

} // namespace

SelectionView::SelectionView(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
    setCursor(Qt::CrossCursor);
    setFlag(ItemAcceptsInputMethod, false);
    setActiveFocusOnTab(true);
}

void SelectionView::setLook(const AreaLook& look)
{
    look_ = look;
    update();
    emit drawnChanged();
}

void SelectionView::setPanel(const SelectionPanel& panel)
{
    panel_ = panel;
    update();
    emit drawnChanged();
}

QRectF SelectionView::selection() const
{
    if (!panel_.selection)
        return {};
    const tessary::Rect& area = *panel_.selection;
    return {area.minX(), height() - area.maxY(), area.width(), area.height()};
}

void SelectionView::setSelection(const QRectF& selection)
{
    // Kept in Qt's coordinates because the conversion below depends on the height, which may still
    // change; `geometryChange` then converts it afresh.
    given_ = selection;
    SelectionPanel panel = panel_;
    if (selection.isEmpty())
        panel.selection.reset();
    else
        panel.selection =
            tessary::Rect(selection.x(), height() - selection.bottom(), selection.width(), selection.height());
    setPanel(panel);
}

QColor SelectionView::accent() const { return toQColor(look_.accent, ColorScheme::dark); }

void SelectionView::setAccent(const QColor& accent)
{
    AreaLook look = look_;
    look.accent = Color(accent.rgb() & 0xFFFFFF, accent.alphaF());
    setLook(look);
}

void SelectionView::setHint(const QString& hint)
{
    AreaLook look = look_;
    look.hint = hint.toStdString();
    setLook(look);
}

void SelectionView::setShowsHint(bool shows)
{
    SelectionPanel panel = panel_;
    panel.showsHint = shows;
    setPanel(panel);
}

void SelectionView::setScreenPicture(const QImage& picture)
{
    // No `drawnChanged` here: the picture is painted beneath but is not part of what `drawing`
    // returns.
    picture_ = picture;
    update();
}

SelectionDrawing SelectionView::drawing() const
{
    // Worked out anew on each call, so it follows the present size, panel and look without a cache
    // to refresh.
    return selectionDrawing({width(), height()}, panel_, look_, textSize);
}

void SelectionView::paint(QPainter* painter)
{
    // The order is the layering: picture, dimming, border, then badges on top, so that the dimming
    // does not darken the border or the texts.
    const SelectionDrawing drawn = drawing();
    const double h = height();
    const auto onView = [h](const tessary::Rect& rect) {
        return QRectF(rect.minX(), h - rect.maxY(), rect.width(), rect.height());
    };
    painter->setRenderHint(QPainter::Antialiasing);
    if (!picture_.isNull())
        painter->drawImage(QRectF(0, 0, width(), height()), picture_);
    QPainterPath dim;
    // Under the odd-even rule a point in the cutout lies inside two rectangles and stays unfilled,
    // which leaves the selected area undimmed.
    dim.setFillRule(Qt::OddEvenFill);
    dim.addRect(onView(drawn.bounds));
    if (drawn.cutout)
        dim.addRect(onView(*drawn.cutout));
    painter->fillPath(dim, QColor::fromRgbF(0, 0, 0, SelectionDrawing::dimming));
    if (drawn.border) {
        const QRectF border = onView(*drawn.border);
        QColor accent = toQColor(look_.accent, ColorScheme::dark);
        accent.setAlphaF(float(accent.alphaF() * SelectionDrawing::accentAlpha));
        painter->setBrush(Qt::NoBrush);
        // The white line drawn next runs along the middle of this one: widths of 3 and 1 leave one
        // unit of accent showing on either side.
        painter->setPen(QPen(accent, 3));
        painter->drawRect(border);
        painter->setPen(QPen(Qt::white, 1));
        painter->drawRect(border);
    }
    if (drawn.size)
        drawBadge(*painter, *drawn.size, SelectionDrawing::sizeFont, h);
    if (drawn.hint)
        drawBadge(*painter, *drawn.hint, SelectionDrawing::hintFont, h);
}

void SelectionView::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // Width plays no part in the flip, so a change of height alone calls for converting again.
    // With nothing given through `setSelection`, a selection that came with `setPanel` is left as
    // it is.
    if (!given_.isEmpty() && newGeometry.height() != oldGeometry.height())
        setSelection(given_);
}

void SelectionView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::RightButton) {
        if (onCancel)
            onCancel();
        return;
    }
    // Global positions keep their meaning when a drag runs past this window's edge, and they are
    // what the selector's callbacks take.
    if (event->button() == Qt::LeftButton && onDown)
        onDown(macPoint(event->globalPosition()));
}

void SelectionView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    // A move event carries no button of its own, so the held buttons are asked instead.
    if (event->buttons().testFlag(Qt::LeftButton) && onDrag)
        onDrag(macPoint(event->globalPosition()));
}

void SelectionView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // Releasing the right button does nothing, as its press has already cancelled.
    if (event->button() == Qt::LeftButton && onUp)
        onUp(macPoint(event->globalPosition()));
}

void SelectionView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        if (onCancel)
            onCancel();
        return;
    }
    QQuickPaintedItem::keyPressEvent(event);
}

} // namespace tessary::ui::quick
