#include "TessaryUI/quick/Glue/Conversions.h"

#include "TessaryUI/quick/Glue/SpringEasing.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <cstdlib>

namespace tessary::ui::quick {

QString systemFamily() { return QStringLiteral("Inter"); }

QString monospacedFamily() { return QStringLiteral("DejaVu Sans Mono"); }

void useSystemFont() { QGuiApplication::setFont(toQFont(Font::bodyText)); }

QColor toQColor(const RGBA& color)
{
    return QColor::fromRgbF(static_cast<float>(color.red), static_cast<float>(color.green),
                            static_cast<float>(color.blue), static_cast<float>(color.alpha));
}

QColor toQColor(const Color& color, ColorScheme scheme) { return toQColor(color.resolved(scheme)); }

QFont::Weight toQFontWeight(FontWeight weight)
{
    // The system's ultralight is its lightest weight, lighter than thin.
    switch (weight) {
    case FontWeight::ultraLight:
        return QFont::Thin;
    case FontWeight::thin:
        return QFont::ExtraLight;
    case FontWeight::light:
        return QFont::Light;
    case FontWeight::regular:
        return QFont::Normal;
    case FontWeight::medium:
        return QFont::Medium;
    case FontWeight::semibold:
        return QFont::DemiBold;
    case FontWeight::bold:
        return QFont::Bold;
    case FontWeight::heavy:
        return QFont::ExtraBold;
    case FontWeight::black:
        return QFont::Black;
    }
    return QFont::Normal;
}

FontWeight fontWeight(int qtWeight)
{
    constexpr FontWeight weights[] = {FontWeight::ultraLight, FontWeight::thin,   FontWeight::light,
                                      FontWeight::regular,    FontWeight::medium, FontWeight::semibold,
                                      FontWeight::bold,       FontWeight::heavy,  FontWeight::black};
    FontWeight nearest = FontWeight::regular;
    for (FontWeight weight : weights)
        if (std::abs(toQFontWeight(weight) - qtWeight) < std::abs(toQFontWeight(nearest) - qtWeight))
            nearest = weight;
    return nearest;
}

QFont toQFont(const FontToken& token)
{
    QFont font;
    // Inter stands in for the system font: it has every weight the tokens name, where Debian's default
    // sans has no semibold and Qt would draw every semibold text bold, and wider.
    // A style hint alone leaves the family to the font matcher, which gives a proportional face.
    if (token.design == FontDesign::monospaced)
        font.setFamilies({monospacedFamily(), QStringLiteral("monospace")});
    else if (token.design != FontDesign::serif)
        font.setFamilies({systemFamily()});
    // The kit's points are logical pixels; Qt turns its own points into pixels at the screen's logical
    // resolution, and pixel sizes would lose the half points (11.5) of some tokens.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dotsPerInch = screen ? screen->logicalDotsPerInchY() : 96.0;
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
        case PathElement::Kind::move:
            out.moveTo(element.to.x, element.to.y);
            break;
        case PathElement::Kind::line:
            out.lineTo(element.to.x, element.to.y);
            break;
        case PathElement::Kind::cubic:
            out.cubicTo(element.control1.x, element.control1.y, element.control2.x, element.control2.y, element.to.x,
                        element.to.y);
            break;
        case PathElement::Kind::close:
            out.closeSubpath();
            break;
        }
    }
    return out;
}

QEasingCurve easingCurve(const Animation& animation)
{
    if (animation.kind == Animation::Kind::spring)
        return springEasing(animation.spring);
    QEasingCurve curve(QEasingCurve::BezierSpline);
    const auto points = Motion::timingFunction(animation.timing.curve).controlPoints;
    curve.addCubicBezierSegment(QPointF(points[0], points[1]), QPointF(points[2], points[3]), QPointF(1, 1));
    return curve;
}

int durationMilliseconds(const Animation& animation)
{
    return static_cast<int>(std::lround(animation.duration() * 1000));
}

} // namespace tessary::ui::quick
