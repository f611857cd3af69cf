#pragma once

#include "TessaryKit/geometry/Rect.h"

#include <QPointF>
#include <QRectF>

namespace tessary::ui::quick {

/// The Mac's screen coordinates (origin at the bottom left of the primary screen, y up) from Qt's
/// (origin at its top left, y down), and back: the same flip both ways, about the primary screen's
/// height (0 without a screen).
tessary::Rect macRect(const QRectF& rect);
QRectF qtRect(const tessary::Rect& rect);
tessary::Point macPoint(const QPointF& point);

} // namespace tessary::ui::quick
