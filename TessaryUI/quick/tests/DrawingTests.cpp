/*
 * Checks how motion, fonts, shapes, symbols, numbers and gradients reach Qt. Tokens are converted
 * to QEasingCurve or QFont and compared with their source values, either directly or after a trip
 * through QML. Drawn pieces are painted into an image or grabbed from a window, and their pixels
 * are then counted or compared with a reference. Several checks first prove that there is
 * something to compare, since two blank results would also agree.
 */
#include "EventLoopWait.h"
#include "QmlFixture.h"

#include "TessaryUI/Motion/SpringCurve.h"
#include "TessaryUI/Shapes/Blur.h"
#include "TessaryUI/Shapes/ShadowPlanes.h"
#include "TessaryUI/Symbols/Symbols.h"
#include "TessaryUI/quick/Glue/Conversions.h"
#include "TessaryUI/quick/Glue/DigitText.h"
#include "TessaryUI/quick/Glue/SpringEasing.h"
#include "TessaryUI/quick/Motion/MotionTokens.h"
#include "TessaryUI/quick/Shapes/GradientView.h"
#include "TessaryUI/quick/Shapes/ShapeView.h"
#include "TessaryUI/quick/Symbols/SymbolImage.h"

#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

using namespace tessary::ui;
using namespace tessary::ui::quick;
namespace motion = tessary::motion;

namespace {

/// What the window made by a fixture's QML draws, one 32-bit pixel per colour.
QImage drawn(QObject* root)
{
    // The root has to be a Window, as the result of the cast is used directly. Converting gives
    // every caller the same pixel layout, whatever format the grab came in.
    return qobject_cast<QQuickWindow*>(root)->grabWindow().convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST(Easing, TimingsUseTheirCubicCurves)
{
    // Each curve is recognised by its shape: a symmetric ease stands at one half at half time and
    // lags behind a straight line before that, while an ease-out runs ahead of the line from the
    // start.
    const QEasingCurve easeInOut = easingCurve(Animation::of(motion::Timing{0.15, motion::Curve::easeInOut()}));
    EXPECT_NEAR(easeInOut.valueForProgress(0.5), 0.5, 1e-3);
    EXPECT_LT(easeInOut.valueForProgress(0.2), 0.2);
    const QEasingCurve easeOut = easingCurve(Motion::easeOut012);
    EXPECT_GT(easeOut.valueForProgress(0.3), 0.3);
    EXPECT_NEAR(easeOut.valueForProgress(1.0), 1.0, 1e-9);
    const QEasingCurve glide = easingCurve(Motion::glide032);
    EXPECT_GT(glide.valueForProgress(0.3), 0.8) << "the glide is nearly there after a third";
    EXPECT_EQ(durationMilliseconds(Motion::easeOut012), 120);
}

TEST(Easing, SpringsFollowTheirMotionExactlyOverTheSettlingDuration)
{
    for (const motion::Spring& token : motion::springs) {
        const QEasingCurve spring = easingCurve(Animation::of(token));
        const SpringCurve curve = SpringCurve::of(token);
        // Progress is a share of this duration, so progress 0.5 asks the spring for its value at
        // half its settling time. The animation's milliseconds must come from the same duration,
        // or the motion would play at the wrong speed.
        const double duration = curve.settlingDuration();
        EXPECT_EQ(spring.type(), QEasingCurve::Custom) << token;
        EXPECT_EQ(spring.valueForProgress(0), 0) << token;
        for (double progress = 0.01; progress < 1; progress += 0.01)
            EXPECT_DOUBLE_EQ(spring.valueForProgress(progress), curve.value(progress * duration)) << token << progress;
        // The end is compared exactly, because an animation stopping at a value merely near 1
        // would leave its property short of the target or past it.
        EXPECT_EQ(spring.valueForProgress(1), 1) << token << " lands on its target";
        EXPECT_EQ(durationMilliseconds(Animation::of(token)), std::lround(duration * 1000)) << token;
    }
    const QEasingCurve underdamped = easingCurve(Motion::spring030);
    double peak = 0;
    for (double progress = 0; progress <= 1; progress += 0.01)
        peak = std::max(peak, underdamped.valueForProgress(progress));
    EXPECT_GT(peak, 1.01) << "an underdamped spring overshoots";
}

TEST(Easing, OneSpringGivesEqualCurvesAndAnotherADifferentOne)
{
    // A custom QEasingCurve holds a plain function pointer with no room for parameters, so each
    // spring needs a function of its own, and curves compare equal only when they hold the same
    // one. Even 0.6 against 0.61 must therefore give different curves.
    const motion::Spring made{0.5, 0.6};
    EXPECT_EQ(springEasing(made), springEasing(motion::Spring{0.5, 0.6}));
    EXPECT_NE(springEasing(made), springEasing(motion::Spring{0.5, 0.61}));
    EXPECT_NE(springEasing(made), springEasing(motion::spring035));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN is not equal to itself, so a plain comparison of parameters would never recognise this
    // spring and would use up a new slot at each call.
    EXPECT_EQ(springEasing({nan, nan}), springEasing({nan, nan})) << "finds its slot again";
    EXPECT_EQ(springEasing({nan, nan}).valueForProgress(0.5), 1) << "a spring that never settles is over at once";
    EXPECT_EQ(springEasing({0, 0.8}).valueForProgress(0.5), 1);
}

TEST(Easing, SpringsPastTheLastSlotAreDrawnAsAShortSpline)
{
    using TwoSprings = SpringEasings<2>;
    // spring030 and spring035 fill the two slots, and asking for spring030 again takes no further
    // one. spring042 is thus the first to find the table full.
    const QEasingCurve first = TwoSprings::of(motion::spring030);
    EXPECT_EQ(TwoSprings::of(motion::spring035).type(), QEasingCurve::Custom);
    EXPECT_EQ(TwoSprings::of(motion::spring030), first) << "a spring keeps its slot";

    const QEasingCurve spline = TwoSprings::of(motion::spring042);
    ASSERT_EQ(spline.type(), QEasingCurve::BezierSpline);
    // Qt lists three points for each cubic piece, two control points and an end point; the start
    // at (0, 0) is not listed.
    EXPECT_EQ(spline.toCubicSpline().size(), 3 * TwoSprings::splinePieces);
    const SpringCurve curve = SpringCurve::of(motion::spring042);
    const double duration = curve.settlingDuration();
    // The spline only approximates the spring, hence a tolerance of 0.02 where a spring with a
    // slot is held to its exact value.
    for (double progress = 0.05; progress < 1; progress += 0.05)
        EXPECT_NEAR(spline.valueForProgress(progress), curve.value(progress * duration), 0.02) << progress;
    EXPECT_NEAR(spline.valueForProgress(1), 1, 1e-9);
}

TEST(Easing, QmlAnimationsTakeTheSpringsOwnCurve)
{
    QmlFixture qml;
    auto root = qml.make(R"(
import QtQuick
import TessaryUI
Item {
    property real moved: 0
    NumberAnimation on moved {
        objectName: "standard"; running: false; from: 0; to: 100
        duration: Motion.standard(false).duration; easing: Motion.standard(false).easing
    }
}
)");
    ASSERT_TRUE(root) << qml.errors.toStdString();
    QObject* animation = QmlFixture::find(root.get(), QStringLiteral("standard"));
    ASSERT_TRUE(animation);
    // Equality with the C++ curve shows that the custom function itself survived the way through
    // QML, not just the curve's type.
    const QEasingCurve easing = animation->property("easing").value<QEasingCurve>();
    EXPECT_EQ(easing, springEasing(motion::spring035));
    const SpringCurve curve = SpringCurve::of(motion::spring035);
    EXPECT_DOUBLE_EQ(easing.valueForProgress(0.25), curve.value(0.25 * curve.settlingDuration()));
}

TEST(Easing, MotionTokensForQml)
{
    QmlFixture qml;
    auto root = qml.make(R"(
import QtQuick
import TessaryUI
QtObject {
    property var standardReduced: Motion.standard(true)
    property var slowReduced: Motion.slow(true)
    property var slow: Motion.slow(false)
    property var gone: Motion.named("easeOut060", true)
    property var brief: Motion.named("easeInOut028", true)
    property var unknown: Motion.named("nothing", false)
}
)");
    ASSERT_TRUE(root) << qml.errors.toStdString();
    // The argument true asks for reduced motion, which has two outcomes here: standard and
    // easeInOut028 become 150 ms animations, while slow and easeOut060 are not animated at all. An
    // unknown name also yields a value that is not animated, so QML gets something usable instead
    // of an error.
    const auto standardReduced = root->property("standardReduced").value<MotionAnimation>();
    EXPECT_TRUE(standardReduced.animated);
    EXPECT_EQ(standardReduced.duration, 150);
    EXPECT_FALSE(root->property("slowReduced").value<MotionAnimation>().animated);
    EXPECT_TRUE(root->property("slow").value<MotionAnimation>().animated);
    EXPECT_FALSE(root->property("gone").value<MotionAnimation>().animated);
    EXPECT_EQ(root->property("brief").value<MotionAnimation>().duration, 150);
    EXPECT_FALSE(root->property("unknown").value<MotionAnimation>().animated);
}

TEST(Easing, QmlNamesEveryMotionTokenAsTheUiKitAnimatesIt)
{
    const MotionTokens tokens;
    // Passing false asks for the token itself and not its reduced form, so the result has to match
    // the C++ constant in both duration and curve.
    const auto expect = [&](const char* name, const Animation& animation) {
        const MotionAnimation named = tokens.named(QString::fromLatin1(name), false);
        EXPECT_TRUE(named.animated) << name;
        EXPECT_EQ(named.duration, durationMilliseconds(animation)) << name;
        EXPECT_EQ(named.easing, easingCurve(animation)) << name;
    };
// Each row of the list becomes one call that uses the name twice, as the text QML would pass and
// as the constant in Motion. A token added to the list is checked here without further work.
#define MOTION_TOKEN(name) expect(#name, Motion::name);
#include "TessaryKit/motion/MotionSpec.def"
}

TEST(Fonts, KeepTheTokensSizeInLogicalPixelsAndItsWeight)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    const QFont caption = toQFont(Font::captionText);
    // QFont holds points of 1/72 inch, so the size is turned back into pixels by the screen's
    // density. At 96 dots per inch, 11.5 pixels are 8.625 points, and 8.625 × 96 / 72 gives 11.5
    // again.
    EXPECT_NEAR(caption.pointSizeF() * screen->logicalDotsPerInchY() / 72, 11.5, 1e-6);
    EXPECT_EQ(caption.weight(), QFont::Normal);
    EXPECT_EQ(toQFont(Font::controlLabel.weighted(FontWeight::semibold)).weight(), QFont::DemiBold);
    EXPECT_EQ(toQFont(Font::bigNumber).weight(), QFont::Bold);
}

TEST(Fonts, DrawEveryWeightOfTheSystemFamilyAsItself)
{
    // The two scales cross at the light end: the kit's ultraLight is Qt's Thin, and the kit's thin
    // is Qt's ExtraLight. Matching them by name would swap the two lightest faces.
    const std::pair<FontWeight, QFont::Weight> weights[] = {
        {FontWeight::ultraLight, QFont::Thin}, {FontWeight::thin, QFont::ExtraLight},
        {FontWeight::light, QFont::Light},     {FontWeight::regular, QFont::Normal},
        {FontWeight::medium, QFont::Medium},   {FontWeight::semibold, QFont::DemiBold},
        {FontWeight::bold, QFont::Bold},       {FontWeight::heavy, QFont::ExtraBold},
        {FontWeight::black, QFont::Black},
    };
    for (const auto& [weight, drawn] : weights) {
        // QFontInfo tells which face was really matched, whereas QFont would only repeat what was
        // asked for and hide a substitute.
        const QFontInfo font(toQFont(FontToken{13, weight, FontDesign::standard}));
        EXPECT_EQ(font.family(), systemFamily()) << static_cast<int>(weight);
        EXPECT_EQ(font.weight(), drawn) << static_cast<int>(weight);
    }
    EXPECT_EQ(QFontInfo(toQFont(Font::roundedHeadline)).family(), systemFamily()) << "the rounded design";
    EXPECT_EQ(QFontInfo(toQFont(Font::cardTitle)).styleName(), QStringLiteral("Semi Bold"));
}

// The monospaced design draws in a face whose characters all take one advance, at every weight.
TEST(Fonts, TheMonospacedDesignHasOneAdvanceForEveryCharacter)
{
    for (const FontWeight weight : {FontWeight::regular, FontWeight::semibold, FontWeight::bold}) {
        const QFont font = toQFont(FontToken{13, weight, FontDesign::monospaced});
        EXPECT_TRUE(QFontInfo(font).fixedPitch()) << QFontInfo(font).family().toStdString();
        const QFontMetricsF metrics(font);
        // Narrow and wide letters are compared because a proportional face would show the greatest
        // difference there.
        EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("iiii")), metrics.horizontalAdvance(QStringLiteral("MMMM")));
        EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("1111")), metrics.horizontalAdvance(QStringLiteral("0000")));
    }
}

TEST(ShapeView, TakesPointsInsideItsCapsuleOnly)
{
    ShapeView shape;
    shape.setCapsule(true);
    shape.setShadowRadius(8);
    shape.setShadowY(2);
    const int reach = shape.reach();
    EXPECT_EQ(reach, 14);
    // The item is larger than its shape by the reach on every side, here 128 by 58 around a
    // capsule of 100 by 30, so the points below are given from the shape's own corner.
    shape.setSize(QSizeF(100 + 2 * reach, 30 + 2 * reach));
    EXPECT_TRUE(shape.contains(QPointF(reach + 50, reach + 15)));
    // The capsule's end is a half circle of radius 15 centred at (15, 15). The point (2, 15) is 13
    // away and inside; (1, 1) is nearly 20 away and outside, though still within the bounding
    // rectangle.
    EXPECT_TRUE(shape.contains(QPointF(reach + 2, reach + 15)));
    EXPECT_FALSE(shape.contains(QPointF(reach + 1, reach + 1))) << "a transparent corner";
    EXPECT_FALSE(shape.contains(QPointF(5, 5))) << "the shadow's room";
}

TEST(ShapeView, CastsItsShadowInItsColourAsMuchAsItsCoverageBlurredWhole)
{
    // Beside the shape only its shadow is drawn: a fill of the shadow's colour that the blurred coverage
    // of the whole shape takes in, as Qt composes an alpha plane in DestinationIn. The view blurs only a
    // plane made small along the straight edges and stretches it back; what it draws must not tell.
    struct Case {
        const char* name;
        Shape shape;
        QSizeF frame;
        qreal scale;
        qreal radius, x, y;
        int alphaTop, alphaBottom;
        // Whether the plane can leave out columns or rows along the straight edges, as
        // planeStretch is expected to decide.
        bool columnsSpared, rowsSpared;
    };
    // Each case rules out some saving or adds a fraction. A fill that changes from top to bottom
    // makes every row different, so only columns can go. A capsule has no straight sides, so it
    // keeps its rows too. In the 30-point tile the two 12-point corners leave just 6 points of
    // straight edge, too few for the blur.
    const Case cases[] = {
        {"a card filled evenly", Shape::roundedRectangle(12), {300, 200}, 1, 10, 0, 3, 230, 230, true, true},
        {"a card lighter at its foot", Shape::roundedRectangle(12), {90, 60}, 1, 10, 0, 3, 230, 150, true, false},
        {"quarter circles, half points, twice the density",
         Shape::roundedRectangle(8, Shape::Corners::circular),
         {200.5, 90.25},
         2,
         8,
         2,
         2,
         255,
         255,
         true,
         true},
        {"a capsule at one and a half", Shape::capsule(), {160, 28}, 1.5, 6, 0, 1, 255, 255, true, false},
        {"a tile too small to spare a column",
         Shape::roundedRectangle(12),
         {30, 30},
         1,
         10,
         0,
         3,
         255,
         255,
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShapeView shape;
        shape.setRadius(c.shape.radius);
        shape.setCapsule(c.shape.kind == Shape::Kind::capsule);
        shape.setContinuous(c.shape.corners == Shape::Corners::continuous);
        shape.setFillTop(QColor(255, 255, 255, c.alphaTop));
        shape.setFillBottom(QColor(255, 255, 255, c.alphaBottom));
        shape.setShadowColor(QColor(20, 30, 200, 90));
        shape.setShadowRadius(c.radius);
        shape.setShadowX(c.x);
        shape.setShadowY(c.y);
        // The reach follows from the shadow, so it is read after the shadow is set and before the
        // size that depends on it.
        const int reach = shape.reach();
        shape.setSize(c.frame + QSizeF(2 * reach, 2 * reach));
        // Rounded up, so that a fractional size such as 200.5 points still has room for its last,
        // partly covered pixel.
        const QSize pixels(static_cast<int>(std::ceil(shape.width() * c.scale)),
                           static_cast<int>(std::ceil(shape.height() * c.scale)));
        const Rect inner = shape.shapeFrame();

        // The blur runs on pixels, so its width grows with the density.
        const double sigma = shadowSigma(c.radius) * c.scale;
        const PlaneStretch stretch = planeStretch(c.shape, inner, c.x, c.y, c.scale, pixels.width(), pixels.height(),
                                                  blurReach(sigma), c.alphaTop == c.alphaBottom);
        EXPECT_EQ(stretch.columns > 0, c.columnsSpared);
        EXPECT_EQ(stretch.rows > 0, c.rowsSpared);

        // The store is shared and still holds planes from earlier paints, so only its growth
        // during this paint says anything.
        const std::size_t keptBefore = ShadowPlanes::shared().size();
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.scale(c.scale, c.scale);
            shape.paint(&painter);
        }
        // Rows are padded to a multiple of four bytes: a width of 101 takes 104 bytes, and one of
        // 104 stays as it is.
        const std::size_t wholePlane = static_cast<std::size_t>((pixels.width() + 3) & ~3) * pixels.height();
        if (c.columnsSpared) {
            EXPECT_LT(ShadowPlanes::shared().size() - keptBefore, wholePlane) << "only the smaller plane is kept";
        }

        // The whole shape's coverage, drawn and blurred at full size.
        const int stride = (pixels.width() + 3) & ~3;
        std::vector<std::uint8_t> whole(static_cast<std::size_t>(stride) * pixels.height(), 0);
        {
            // The image draws straight into the vector's memory. The block ends the painter and
            // the image before the blur rewrites the same bytes.
            QImage coverage(whole.data(), pixels.width(), pixels.height(), stride, QImage::Format_Alpha8);
            QPainter mask(&coverage);
            mask.setRenderHint(QPainter::Antialiasing);
            mask.scale(c.scale, c.scale);
            // Set after the scale, so the offset counts in points: 2 points at density 2 move the
            // shadow by 4 pixels.
            mask.translate(c.x, c.y);
            const QPainterPath outline = toQPainterPath(c.shape.path(inner));
            // The fill's alpha runs over the outline's own height, not the image's, because the
            // shadow has to be as faint as the part of the shape that casts it.
            QLinearGradient alpha(0, outline.boundingRect().top(), 0, outline.boundingRect().bottom());
            alpha.setColorAt(0, QColor(0, 0, 0, c.alphaTop));
            alpha.setColorAt(1, QColor(0, 0, 0, c.alphaBottom));
            mask.fillPath(outline, alpha);
        }
        blurCoverage(whole, pixels.width(), pixels.height(), stride, sigma);
        QImage composed(pixels, QImage::Format_ARGB32_Premultiplied);
        composed.fill(QColor(20, 30, 200, 90));
        {
            QPainter painter(&composed);
            // This mode multiplies what is already there by the alpha drawn over it: full coverage
            // keeps the shadow's colour, and none leaves the pixel transparent.
            painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            painter.drawImage(0, 0,
                              QImage(whole.data(), pixels.width(), pixels.height(), stride, QImage::Format_Alpha8));
        }

        // Aligned outwards to whole pixels, so pixels the shape covers only in part are left out
        // too; there its fill would mix with the shadow.
        const QRect frame =
            QRectF(inner.x * c.scale, inner.y * c.scale, inner.width * c.scale, inner.height * c.scale).toAlignedRect();
        int shaded = 0, differing = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                if (frame.contains(x, y))
                    continue;
                shaded += qAlpha(image.pixel(x, y)) > 0;
                differing += image.pixel(x, y) != composed.pixel(x, y);
            }
        // Without this, two empty images would count as a perfect match.
        EXPECT_GT(shaded, 100) << "the shadow reaches beyond the shape";
        EXPECT_EQ(differing, 0);
    }
}

TEST(SymbolImage, EverySymbolHasItsDrawingAndUnknownNamesTakeNoRoom)
{
    for (std::string_view name : Symbols::names()) {
        // The length is passed along because a string_view need not end in a zero byte.
        const QString path = SymbolImage::resourcePath(QString::fromUtf8(name.data(), name.size()));
        EXPECT_TRUE(QFile::exists(path)) << name;
    }
    SymbolImage symbol;
    symbol.setPointSize(26);
    symbol.setName(QStringLiteral("magnifyingglass"));
    EXPECT_TRUE(symbol.known());
    EXPECT_EQ(symbol.implicitWidth(), 26);
    // The name is looked up as a whole and not pasted into a path: the part after the dots is a
    // known symbol, yet this name is unknown and takes no room.
    symbol.setName(QStringLiteral("../magnifyingglass"));
    EXPECT_FALSE(symbol.known());
    EXPECT_EQ(symbol.implicitWidth(), 0);
    EXPECT_TRUE(SymbolImage::resourcePath(QStringLiteral("no.such.symbol")).isEmpty());
}

TEST(SymbolImage, DrawsItsLinesAsHeavyAsTextOfItsWeight)
{
    QmlFixture qml;
    auto root = qml.make(R"(
import QtQuick
import QtQuick.Window
import TessaryUI
Window {
    width: 120; height: 40; visible: true; color: "white"
    SymbolImage { x: 0; width: 40; height: 40; name: "magnifyingglass"; pointSize: 26; color: "black"; weight: Font.Light }
    SymbolImage { x: 40; width: 40; height: 40; name: "magnifyingglass"; pointSize: 26; color: "black" }
    SymbolImage { x: 80; width: 40; height: 40; name: "magnifyingglass"; pointSize: 26; color: "black"; weight: Font.DemiBold }
}
)");
    ASSERT_TRUE(root) << qml.errors.toStdString();
    const QImage image = drawn(root.get());
    const qreal scale = image.devicePixelRatio();
    // The ink of each symbol: how much darker than the white page its square is, summed.
    auto ink = [&](int left) {
        // Columns are given in logical units and scaled, since the grabbed image has one pixel per
        // device pixel. The three symbols stand 40 apart, in the order light, regular, semibold.
        double sum = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = qRound(left * scale); x < qRound((left + 40) * scale); ++x)
                sum += 255 - qGray(image.pixel(x, y));
        return sum;
    };
    const double light = ink(0), regular = ink(40), semibold = ink(80);
    ASSERT_GT(regular, 0);
    // The lines keep their length as they grow heavier, so ink rises about as their width does.
    // The tolerance leaves room for lines that overlap at joints and for soft edges.
    EXPECT_NEAR(semibold / regular, Symbols::strokeScale(FontWeight::semibold), 0.25);
    EXPECT_LT(light / regular, 0.9);
}

namespace {

/// Where a symbol drawn black on white inked its image: its bounds, and the runs of ink met along the
/// row and the column through the middle of those bounds.
struct SymbolInk {
    QRect bounds;
    int rowRuns = 0;
    int columnRuns = 0;
};

SymbolInk symbolInk(const QImage& image)
{
    SymbolInk found;
    // Soft edge pixels count as ink only when darker than 160, so a faint blur between two lines
    // does not close the gap.
    const auto inked = [&](int x, int y) { return qGray(image.pixel(x, y)) < 160; };
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (inked(x, y))
                found.bounds |= QRect(x, y, 1, 1);
    // Taken from the inked bounds and not the image, so a symbol that sits off centre is still cut
    // through its own middle.
    const QPoint middle = found.bounds.center();
    // A run is counted where ink follows white, so white, ink, ink, white, ink makes 2. Ink
    // starting in the very first column would not be counted; the caller leaves a margin round the
    // symbol.
    for (int x = 1; x < image.width(); ++x)
        found.rowRuns += inked(x, middle.y()) && !inked(x - 1, middle.y());
    for (int y = 1; y < image.height(); ++y)
        found.columnRuns += inked(middle.x(), y) && !inked(middle.x(), y - 1);
    return found;
}

} // namespace

// Each symbol at the size and weight its piece draws it stands as tall as the capitals of text of that
// size (at most a little taller), and however heavy, the openings between its lines stay open: the row
// or column through its middle crosses each of its lines.
TEST(SymbolImage, StandsAsTallAsCapitalsWithItsOpeningsOpen)
{
    struct Case {
        const char* name;
        double size;
        const char* weight;
        // −1: not looked at.
        int rowRuns;
        int columnRuns;
    };
    // Zero is an expectation like any other: the middle row of the double chevron has to pass
    // between its halves without touching ink.
    const Case cases[] = {
        {"checkmark", 10, "Font.Black", 2, 1},              // the tick box's mark: both strokes
        {"chevron.right", 11, "Font.Bold", 1, 2},           // the suggestion card's open button
        {"chevron.up.chevron.down", 9, "Font.Bold", 0, 2},  // the menu chip: two chevrons apart
        {"xmark", 13, "Font.DemiBold", 1, 1},               // a small pill's symbol: the crossing
        {"trash", 13, "Font.DemiBold", 3, -1},              // a small pill's: its walls apart
        {"trash", 26, "Font.ExtraBold", 4, -1},             // the working pulse: walls and slots apart
        {"magnifyingglass", 17, "Font.Normal", 2, 2},       // the lens open
        {"puzzlepiece.extension", 17, "Font.Medium", 2, 2}, // an area sidebar tile: the piece open
        {"folder", 17, "Font.Medium", -1, 3},               // the flap's line apart from the edges
    };
    for (const auto& [name, size, weight, rowRuns, columnRuns] : cases) {
        QmlFixture qml;
        // Eight units more than the symbol's size, which leaves the white margin that symbolInk
        // needs to see a run begin.
        const QByteArray side = QByteArray::number(static_cast<int>(size) + 8);
        auto root = qml.make("import QtQuick\nimport QtQuick.Window\nimport TessaryUI\n"
                             "Window { width: " +
                             side + "; height: " + side +
                             "; visible: true; color: \"white\"\n"
                             "SymbolImage { anchors.fill: parent; name: \"" +
                             QByteArray(name) + "\"; pointSize: " + QByteArray::number(size) +
                             "; color: \"black\"; weight: " + weight + " } }");
        auto* window = qobject_cast<QQuickWindow*>(root.get());
        ASSERT_TRUE(window) << qml.errors.toStdString();
        ASSERT_TRUE(waitUntil([&] { return window->isExposed(); }));
        const QImage shot = window->grabWindow();
        // Brought back to one pixel per logical unit, so the limits below mean the same on a dense
        // screen.
        const QImage image = shot.scaled(shot.size() / shot.devicePixelRatio()).convertToFormat(QImage::Format_RGB32);
        const SymbolInk ink = symbolInk(image);
        // At size 10 the capitals are 7.27 high: the longer side of the ink must reach 6.27, and
        // its height may not pass 7.27 × 1.25 + 1, about 10.09. The lower limit takes the longer
        // side because some symbols are wider than they are tall.
        const double capitals = size * 0.727;
        const std::string label = std::string(name) + " at " + std::to_string(size);
        EXPECT_GE(std::max(ink.bounds.height(), ink.bounds.width()), capitals - 1) << label;
        EXPECT_LE(ink.bounds.height(), capitals * 1.25 + 1) << label;
        if (rowRuns >= 0) {
            EXPECT_EQ(ink.rowRuns, rowRuns) << label << ": the row through the middle";
        }
        if (columnRuns >= 0) {
            EXPECT_EQ(ink.columnRuns, columnRuns) << label << ": the column through the middle";
        }
    }
}

// Digits take cells of the widest digit's width: a number keeps its width as its digits change, and
// the other characters keep their own advances.
TEST(DigitText, LaysDigitsInCellsOfOneWidth)
{
    const QFont font = toQFont(Font::roundedSmall);
    const QFontMetricsF metrics(font);
    // In a font whose figures are already even, the comparisons below would pass without any
    // cells, so such a font ends the test.
    ASSERT_LT(metrics.horizontalAdvance(QStringLiteral("1111")), metrics.horizontalAdvance(QStringLiteral("0000")))
        << "the font's own figures are proportional";
    const std::pair<const char*, const char*> sameWidth[] = {
        {"1111", "0000"}, {"1 of 11 ticked", "8 of 80 ticked"}, {"11 %", "98 %"}, {"1.1 GB", "9.8 GB"}};
    for (const auto& [one, other] : sameWidth)
        EXPECT_DOUBLE_EQ(digitCells(QString::fromUtf8(one), font).width,
                         digitCells(QString::fromUtf8(other), font).width)
            << one << " / " << other;
    // Without digits the width is the sum of the single advances, each character being measured on
    // its own.
    const DigitCells word = digitCells(QStringLiteral("ab"), font);
    EXPECT_DOUBLE_EQ(word.width,
                     metrics.horizontalAdvance(QLatin1Char('a')) + metrics.horizontalAdvance(QLatin1Char('b')));
    EXPECT_EQ(digitCells(QString(), font).width, 0);
}

// The pieces that show changing numbers keep their width as the digits change.
TEST(DigitText, NumbersKeepTheirWidthInThePiecesThatShowThem)
{
    struct Case {
        const char* piece;
        const char* find;
    };
    const Case cases[] = {
        {"GlassSlider { width: 300; showsValue: true; valueText: \"%1 items\" }", "valueText"},
        {"RollingNumber { objectName: \"number\"; font.pixelSize: 13; text: \"%1\" }", "number"},
    };
    for (const auto& [piece, find] : cases) {
        QList<qreal> widths;
        // Every number gets a fresh scene, so the width is that of a piece built with it and not
        // of one changing from another number.
        for (const char* number : {"1111", "0000"}) {
            QmlFixture qml;
            auto root = qml.make("import QtQuick\nimport TessaryUI\nItem {\n" +
                                 QString::fromLatin1(piece).arg(QLatin1String(number)).toUtf8() + "\n}");
            ASSERT_TRUE(root) << qml.errors.toStdString();
            auto* item = qobject_cast<QQuickItem*>(QmlFixture::find(root.get(), QString::fromLatin1(find)));
            ASSERT_TRUE(item) << find;
            widths << item->implicitWidth();
        }
        EXPECT_EQ(widths[0], widths[1]) << piece;
        // Two pieces that both reported no width would pass the comparison above.
        EXPECT_GT(widths[0], 0) << piece;
    }
}

TEST(Fonts, QtWeightsFindTheNearestWeightOfTheKit)
{
    for (FontWeight weight :
         {FontWeight::ultraLight, FontWeight::thin, FontWeight::light, FontWeight::regular, FontWeight::medium,
          FontWeight::semibold, FontWeight::bold, FontWeight::heavy, FontWeight::black})
        EXPECT_EQ(fontWeight(toQFontWeight(weight)), weight) << static_cast<int>(weight);
    // 620 lies nearer to semibold's 600 than to bold's 700. Values beyond either end, 0 and 1000,
    // settle on the outermost weights.
    EXPECT_EQ(fontWeight(620), FontWeight::semibold);
    EXPECT_EQ(fontWeight(0), FontWeight::ultraLight);
    EXPECT_EQ(fontWeight(1000), FontWeight::black);
}

TEST(ShapeView, KeepsItsOnePointEdgeWhenDrawnSmaller)
{
    // A pressed pill is drawn at 0.97 of its size.
    QmlFixture qml;
    auto root = qml.make(R"(
import QtQuick
import QtQuick.Window
import TessaryUI
Window {
    width: 200; height: 120; visible: true; color: "white"
    Item {
        x: 40; y: 30; width: 118.375; height: 34; scale: 0.97
        ShapeView {
            anchors.fill: parent; anchors.margins: -reach
            strokeTop: "red"; strokeBottom: "red"; strokeWidth: 1; shadowRadius: 8; shadowY: 2
        }
    }
}
)");
    ASSERT_TRUE(root) << qml.errors.toStdString();
    const QImage image = drawn(root.get());
    // An edge that falls between two pixels is shared by both, so paler reds have to count. Half
    // red over white has a green of about 127 and passes; a quarter has about 191 and does not.
    auto reddish = [&](int x, int y) {
        const QRgb pixel = image.pixel(x, y);
        return qRed(pixel) > 200 && qGreen(pixel) < 160;
    };
    // Rows and columns that the edge crosses from end to end: its top and bottom, its left and right.
    int fullRows = 0, fullColumns = 0;
    for (int y = 0; y < image.height(); ++y) {
        int count = 0;
        for (int x = 0; x < image.width(); ++x)
            count += reddish(x, y);
        // The rounded corners shorten the straight part, so four fifths of the drawn width is
        // enough: 118 × 0.97 × 0.8, about 92 pixels.
        fullRows += count > 118 * 0.97 * 0.8;
    }
    for (int x = 0; x < image.width(); ++x) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            count += reddish(x, y);
        fullColumns += count > 34 * 0.97 * 0.8;
    }
    // One row each for the top and bottom edges; more are allowed, since an edge split between two
    // rows can pass in both.
    EXPECT_GE(fullRows, 2);
    EXPECT_GE(fullColumns, 2);
}

TEST(GradientView, PaintsAnUnclippedGradientSmallerAndKeepsAClippedOnesCornersSharp)
{
    QmlFixture qml;
    auto root = qml.make(R"(
import QtQuick
import QtQuick.Window
import TessaryUI
Window {
    width: 520; height: 200; visible: true; color: "white"
    GradientView {
        objectName: "open"
        x: 0; y: 0; width: 240; height: 160
        topColor: "#000000"; bottomColor: "#0000ff"
    }
    GradientView {
        objectName: "clipped"
        x: 260; y: 0; width: 240; height: 160; clipRadius: 24
        topColor: "#000000"; bottomColor: "#0000ff"
    }
}
)");
    ASSERT_TRUE(root) << qml.errors.toStdString();
    auto* open = root->findChild<GradientView*>("open");
    auto* clipped = root->findChild<GradientView*>("clipped");
    ASSERT_TRUE(open && clipped);
    // A quarter of the item's 240 by 160 in each direction, stretched back when drawn.
    EXPECT_EQ(open->textureSize(), QSize(60, 40));
    EXPECT_TRUE(clipped->textureSize().isEmpty()) << "a clipped gradient is painted at the item's size";

    const QImage image = drawn(root.get());
    // Stretched, the smaller picture still runs evenly from the top colour to the bottom one.
    for (int y : {2, 40, 80, 120, 157}) {
        // The colour is taken at the pixel's centre: row 80 lies 80.5 / 160 of the way down, which
        // gives a blue of 128.
        const int expected = qRound(255.0 * (y + 0.5) / 160);
        EXPECT_NEAR(qBlue(image.pixel(120, y)), expected, 6) << "row " << y;
        EXPECT_EQ(qBlue(image.pixel(20, y)), qBlue(image.pixel(220, y))) << "row " << y;
    }
    // The clipped one's corner stays the window's, and its edges halfway down are the gradient's.
    EXPECT_EQ(image.pixel(261, 1), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(498, 158), qRgb(255, 255, 255));
    // Neither colour of the gradient has any red while white has 255, so a low red proves that the
    // fill reaches its sides without a pale fringe.
    EXPECT_LT(qRed(image.pixel(261, 80)), 20);
    EXPECT_LT(qRed(image.pixel(498, 80)), 20);
}
