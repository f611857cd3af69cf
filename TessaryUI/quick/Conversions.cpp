/*
 * Translates the kit's own values into Qt's: colours, font tokens, paths and animations. The
 * functions keep no state between calls, though the font conversion depends on the primary
 * screen's resolution at the time. An animation takes two calls, since easingCurve gives only the
 * shape over progress 0 to 1 and durationMilliseconds gives the time that shape is stretched over.
 */
#include "TessaryUI/quick/Conversions.h"

#include "TessaryUI/Motion/SpringCurve.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace tessary::ui::quick {

namespace {

// A spring drawn with this many cubic pieces stays within a few thousandths of its exact motion.
constexpr int springPieces = 24;

} // namespace

QColor toQColor(const RGBA& color)
{
    return QColor::fromRgbF(static_cast<float>(color.red), static_cast<float>(color.green),
                            static_cast<float>(color.blue), static_cast<float>(color.alpha));
}

QColor toQColor(const Color& color, ColorScheme scheme) { return toQColor(color.resolved(scheme)); }

QFont::Weight toQFontWeight(FontWeight weight)
{
    switch (weight) {
    case FontWeight::ultraLight: return QFont::ExtraLight;
    case FontWeight::thin: return QFont::Thin;
    case FontWeight::light: return QFont::Light;
    case FontWeight::regular: return QFont::Normal;
    case FontWeight::medium: return QFont::Medium;
    case FontWeight::semibold: return QFont::DemiBold;
    case FontWeight::bold: return QFont::Bold;
    case FontWeight::heavy: return QFont::ExtraBold;
    case FontWeight::black: return QFont::Black;
    }
    // Reached only by a value that matches no case above; the switch has no default, so a compiler
    // can warn when an enumerator is added without its case.
    return QFont::Normal;
}

QFont toQFont(const FontToken& token)
{
    QFont font;
    // The kit's points are logical pixels; Qt turns its own points into pixels at the screen's logical
    // resolution, and pixel sizes would lose the half points (11.5) of some tokens.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dotsPerInch = screen ? screen->logicalDotsPerInchY() : 96.0;
    // Cancels Qt's own scaling of points by dpi / 72: a token of 11.5 at 96 dpi becomes 8.625
    // points, which Qt turns back into 11.5 logical pixels. Without a screen, 96 is assumed.
    font.setPointSizeF(token.size * 72.0 / dotsPerInch);
    font.setWeight(toQFontWeight(token.weight));
    if (token.design == FontDesign::monospaced)
        font.setStyleHint(QFont::Monospace);
    else if (token.design == FontDesign::serif)
        font.setStyleHint(QFont::Serif);
    return font;
}

QPainterPath toQPainterPath(const Path& path)
{
    QPainterPath out;
    for (const PathElement& element : path) {
        switch (element.kind) {
        case PathElement::Kind::move: out.moveTo(element.to.x, element.to.y); break;
        case PathElement::Kind::line: out.lineTo(element.to.x, element.to.y); break;
        case PathElement::Kind::cubic:
            out.cubicTo(element.control1.x, element.control1.y, element.control2.x, element.control2.y, element.to.x,
                        element.to.y);
            break;
        case PathElement::Kind::close: out.closeSubpath(); break;
        }
    }
    return out;
}

QEasingCurve easingCurve(const Animation& animation)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    if (animation.kind == Animation::Kind::timing) {
        const auto points = Motion::timingFunction(animation.timing.curve).controlPoints;
        // One cubic is the whole timing curve: its start at (0, 0) is implied, and the end must be
        // (1, 1) for the animation to arrive at its target.
        curve.addCubicBezierSegment(QPointF(points[0], points[1]), QPointF(points[2], points[3]), QPointF(1, 1));
        return curve;
    }
    // Each piece starts where the one before it ended, so the pieces must be added in order.
    for (const CubicSegment& piece : SpringCurve::of(animation.spring).bezierSpline(springPieces))
        curve.addCubicBezierSegment(QPointF(piece.control1x, piece.control1y), QPointF(piece.control2x, piece.control2y),
                                    QPointF(piece.endx, piece.endy));
    return curve;
}

int durationMilliseconds(const Animation& animation)
{
    // Rounded to the nearest millisecond, not cut off, so a product that lands just below 350
    // still gives 350.
    return static_cast<int>(std::lround(animation.duration() * 1000));
}

} // namespace tessary::ui::quick
