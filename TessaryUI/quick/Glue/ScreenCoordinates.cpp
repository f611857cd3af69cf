/*
 * Flips rectangles and points between Qt's y-down and the Mac's y-up screen coordinates, about the
 * primary screen's height, which is read anew at each call.
 */
#include "TessaryUI/quick/Glue/ScreenCoordinates.h"

#include "TessaryKit/screen/ScreenArea.h"

#include <QGuiApplication>
#include <QScreen>

namespace tessary::ui::quick {

namespace {

double primaryHeight()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->geometry().height() : 0;
}

} // namespace

tessary::Rect macRect(const QRectF& rect)
{
    return ScreenArea::flipped(tessary::Rect(rect.x(), rect.y(), rect.width(), rect.height()), primaryHeight());
}

QRectF qtRect(const tessary::Rect& rect)
{
    const tessary::Rect flipped = ScreenArea::flipped(rect, primaryHeight());
    return {flipped.minX(), flipped.minY(), flipped.width(), flipped.height()};
}

// With a primary screen 1080 high, y = 100 becomes 980; x stays the same.
tessary::Point macPoint(const QPointF& point) { return {point.x(), primaryHeight() - point.y()}; }

} // namespace tessary::ui::quick
