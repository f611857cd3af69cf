/*
 * Pins the sizes, colours, fonts and opacities that the glass card, pill button, backdrop, empty
 * state, key cap, slider, tick box and symbols work out from an accent and a state. Each test asks
 * a spec or look function for a plain value and compares its fields, so nothing is drawn. Where
 * several states combine, a table puts the inputs beside the expected results and the loop names
 * the row that failed. One symbol test also reads the folder of drawings on disk, to hold the list
 * of names against the files.
 */
#include "TessaryUI/Backdrop/Backdrop.h"
#include "TessaryUI/Glass/Glass.h"
#include "TessaryUI/Glass/GlassSlider.h"
#include "TessaryUI/Glass/PillButton.h"
#include "TessaryUI/LookPieces/EmptyState.h"
#include "TessaryUI/LookPieces/KeyCap.h"
#include "TessaryUI/LookPieces/TickBox.h"
#include "TessaryUI/Symbols/Symbols.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using namespace tessary::ui;
using tessary::AccentPair;

TEST(Glass, CardWithShadowAndLighterTopEdge)
{
    const GlassSpec glass = glassSpec(Radius::panel);
    // The literal 24 pins Radius::panel itself; comparing against the constant would let it change
    // unnoticed.
    EXPECT_EQ(glass.shape, Shape::roundedRectangle(24));
    EXPECT_EQ(glass.fill, Surface::card());
    EXPECT_EQ(glass.shadow, (Shadow{Surface::shadow(), 10, 0, 3}));
    EXPECT_EQ(glass.edge, (Gradient{Surface::sheen(), Surface::cardStroke()}));
    EXPECT_EQ(glass.edgeWidth, 1);
    // The spec carries the same shadow in both schemes, and its colour alone decides whether it is
    // seen, so callers need no separate case for dark.
    EXPECT_EQ(glass.shadow.color.resolved(ColorScheme::dark).alpha, 0) << "no visible shadow in dark";
    // Zero is a valid radius and changes only the shape; the fill does not depend on it.
    EXPECT_EQ(glassSpec(0).shape.radius, 0);
    EXPECT_EQ(glassSpec(0).fill, glass.fill);
}

TEST(PillButton, LooksByState)
{
    const Accent accent(AccentPair::uninstall());
    const Gradient accentFill = accent.gradient();
    const Gradient control = Gradient::solid(Surface::control());
    const Gradient strong = Gradient::solid(Surface::controlStrong());
    // A pill without a glow keeps the same blur and offset and gives up only the colour, so the
    // two shadows differ in one field.
    const Shadow glowing{accent.top.opacity(0.35), 8, 0, 2};
    const Shadow none{Color(), 8, 0, 2};
    struct Case {
        bool prominent, enabled, pressed, reduce;
        Gradient fill;
        Color edge;
        Shadow shadow;
        double opacity, scale;
    };
    const Color white28(0xFFFFFF, 0.28);
    // Disabled wins over pressed: the fourth row stays at opacity 0.4 and scale 1 rather than
    // combining 0.4 with 0.85. Reduced motion takes back only the shrink, so a pressed pill goes
    // from scale 0.97 to 1 and still fades to 0.85. The glow needs a pill that is both prominent
    // and enabled, and the strong fill appears on a plain pill that is pressed while enabled.
    const Case cases[] = {
        {true, true, false, false, accentFill, white28, glowing, 1.0, 1.0},
        {true, true, true, false, accentFill, white28, glowing, 0.85, 0.97},
        {true, false, false, false, accentFill, white28, none, 0.4, 1.0},
        {true, false, true, false, accentFill, white28, none, 0.4, 1.0},
        {false, true, false, false, control, Surface::controlStroke(), none, 1.0, 1.0},
        {false, true, true, false, strong, Surface::controlStroke(), none, 0.85, 0.97},
        {false, false, false, false, control, Surface::controlStroke(), none, 0.4, 1.0},
        {false, true, true, true, strong, Surface::controlStroke(), none, 0.85, 1.0},
        {true, true, true, true, accentFill, white28, glowing, 0.85, 1.0},
    };
    for (const Case& c : cases) {
        // The second value in the braces asks for the large size, which is left off here because
        // sizes have their own test.
        const PillSpec pill = PillButton{c.prominent, false}.spec(c.enabled, c.pressed, c.reduce, accent);
        // Adds the row's inputs to the message of any check that fails in this pass, since the
        // checks themselves don't name the row.
        SCOPED_TRACE(testing::Message() << "prominent " << c.prominent << " enabled " << c.enabled << " pressed "
                                        << c.pressed << " reduce " << c.reduce);
        EXPECT_EQ(pill.fill, c.fill);
        EXPECT_EQ(pill.edge, c.edge);
        EXPECT_EQ(pill.shadow, c.shadow);
        EXPECT_EQ(pill.opacity, c.opacity);
        EXPECT_EQ(pill.scale, c.scale);
        EXPECT_EQ(pill.foreground, c.prominent ? Ink::onAccent() : Ink::primary());
        EXPECT_EQ(pill.pressAnimation, Motion::easeOut012) << "reduced motion keeps the fade";
        EXPECT_EQ(pill.shape, Shape::capsule());
    }
}

TEST(PillButton, SizesAndLabelFonts)
{
    const Accent accent;
    const PillSpec small = PillButton{false, false}.spec(true, false, false, accent);
    EXPECT_EQ(small.font, (FontToken{12, FontWeight::semibold, FontDesign::standard}));
    EXPECT_EQ(small.horizontalPadding, 14);
    EXPECT_EQ(small.verticalPadding, 6);
    // The literals pin the large pill's room around the label: 20 and 9 points against 14 and 6
    // for the small one.
    const PillSpec large = PillButton{true, true}.spec(true, false, false, accent);
    EXPECT_EQ(large.font, Font::buttonLabel);
    EXPECT_EQ(large.horizontalPadding, 20);
    EXPECT_EQ(large.verticalPadding, 9);
    EXPECT_EQ(large.fill, accent.gradient()) << "the standard accent when the host sets none";
}

TEST(Backdrop, OpaqueOffscreenTranslucentOnScreen)
{
    const Accent accent(AccentPair::uninstall());
    // The third argument asks for the reduced look and the fourth for drawing offscreen. Offscreen
    // there is no material behind the window colours, so both ends of the gradient have to be
    // fully opaque.
    const BackdropSpec offscreen = backdropSpec(accent, ColorScheme::dark, false, true);
    EXPECT_FALSE(offscreen.material);
    EXPECT_EQ(offscreen.topOpacity, 1);
    EXPECT_EQ(offscreen.bottomOpacity, 1);

    // On screen the gradient lets some of the material through: 14 percent at the top, from an
    // opacity of 0.86, and 6 percent at the bottom, from 0.94.
    const BackdropSpec dark = backdropSpec(accent, ColorScheme::dark, false, false);
    EXPECT_TRUE(dark.material);
    EXPECT_EQ(dark.topOpacity, 0.86);
    EXPECT_EQ(dark.bottomOpacity, 0.94);
    EXPECT_EQ(dark.glowOpacity, 0.3);
    EXPECT_EQ(dark.glowBlend, BlendMode::screen);
    EXPECT_EQ(dark.window, (Gradient{Surface::windowTop(), Surface::windowBottom()}));
    EXPECT_EQ(dark.glow, accent.top);
    EXPECT_EQ(dark.glowCenter, (Point{0.5, -0.05}));
    EXPECT_EQ(dark.glowStartRadius, 4);
    EXPECT_EQ(dark.glowEndRadius, 420);

    // Screen blending can only lighten what is under it, which shows well on a dark window and
    // hardly at all on a light one. The light scheme therefore blends normally, with a weaker
    // glow.
    const BackdropSpec light = backdropSpec(accent, ColorScheme::light, false, false);
    EXPECT_EQ(light.glowOpacity, 0.22);
    EXPECT_EQ(light.glowBlend, BlendMode::normal);

    // Ends at the same opacities as the offscreen case but by another way: the material stays in
    // the spec, so the two cases can't be told apart by opacity alone.
    const BackdropSpec reduced = backdropSpec(accent, ColorScheme::light, true, false);
    EXPECT_TRUE(reduced.material) << "still there, but hidden behind opaque stops";
    EXPECT_EQ(reduced.topOpacity, 1);
    EXPECT_EQ(reduced.bottomOpacity, 1);
}

TEST(EmptyState, TileInTheAccentAndAButtonOnlyForAnAction)
{
    const Accent accent(AccentPair::pages());
    // The second argument tells whether there is an action, the third whether its button is
    // prominent. Without an action the third has no button to act on.
    const EmptyStateSpec empty = emptyStateSpec(accent, false, true);
    EXPECT_FALSE(empty.button.has_value()) << "no button and no space for one";
    EXPECT_EQ(empty.padding, 24);
    EXPECT_EQ(empty.art.height, 96);
    EXPECT_EQ(empty.art.glow, accent.top.opacity(0.3));
    EXPECT_EQ(empty.art.tileFill, accent.gradient());
    // These are the same values as the glow of a prominent pill, so a change to one of them will
    // show up beside the other.
    EXPECT_EQ(empty.art.tileShadow, (Shadow{accent.top.opacity(0.35), 8, 0, 2}));
    EXPECT_EQ(empty.art.tileShape, Shape::roundedRectangle(16));
    EXPECT_EQ(empty.art.tile, (Size{58, 58}));
    EXPECT_EQ(empty.art.symbolColor, Ink::onAccent());
    EXPECT_EQ(empty.art.symbolWeight, FontWeight::semibold);
    EXPECT_EQ(empty.title.font, Font::cardTitle);
    EXPECT_TRUE(empty.title.heading);
    EXPECT_EQ(empty.line.font, Font::bodyText);
    EXPECT_EQ(empty.line.color, Ink::secondary());
    EXPECT_EQ(empty.line.maxWidth, 340);

    // Asserted before the button is read, because reading an empty optional is undefined.
    // Prominence passes straight through to the pill, while the size stays small either way.
    const EmptyStateSpec withAction = emptyStateSpec(accent, true, false);
    ASSERT_TRUE(withAction.button.has_value());
    EXPECT_FALSE(withAction.button->pill.prominent);
    EXPECT_FALSE(withAction.button->pill.large);
    EXPECT_EQ(withAction.button->top, 16);
    EXPECT_TRUE(emptyStateSpec(accent, true, true).button->pill.prominent);
    // A second accent has to give another fill, which a tile with a fixed colour would not do.
    EXPECT_NE(emptyStateSpec(Accent(AccentPair::redact()), false, true).art.tileFill, empty.art.tileFill);
}

TEST(EmptyState, AsksForTheRoomItsPartsNeed)
{
    const Accent accent(AccentPair::pages());
    const EmptyStateSpec bare = emptyStateSpec(accent, false, true);
    const EmptyStateSpec acting = emptyStateSpec(accent, true, true);
    // One set of measures is tried on both states, so a row shows what the button alone changes.
    struct Case {
        EmptyStateSpec::Measures parts;
        Size bare, acting;
    };
    // The width is the largest of the glow's 160, the title, the line cut at 340 and, with an
    // action, the button, plus 24 points of padding on each side. In the last row that is 160 + 48
    // = 208 without a button and 220 + 48 = 268 with one. The height is the last measure plus 48,
    // so 200 gives 248, and the button's own height is not added to it a second time.
    const Case cases[] = {
        // The glow is the widest part of a short state.
        {.parts = {80, 90, {100, 28}, 200}, .bare = {160 + 48, 248}, .acting = {160 + 48, 248}},
        // A long line takes at most 340 points and wraps.
        {.parts = {80, 500, {100, 28}, 260}, .bare = {340 + 48, 308}, .acting = {340 + 48, 308}},
        // A title stays on one line.
        {.parts = {400, 90, {100, 28}, 200}, .bare = {400 + 48, 248}, .acting = {400 + 48, 248}},
        // The button counts only when there is one.
        {.parts = {80, 90, {220, 28}, 200}, .bare = {160 + 48, 248}, .acting = {220 + 48, 248}},
    };
    for (const Case& row : cases) {
        EXPECT_EQ(bare.size(row.parts), row.bare) << row.parts.titleWidth << " " << row.parts.lineWidth;
        EXPECT_EQ(acting.size(row.parts), row.acting) << row.parts.titleWidth << " " << row.parts.lineWidth;
    }

    // The width offered is held between 0 and 340: 552 is cut to 340, 200 passes unchanged and a
    // negative offer becomes 0 instead of a negative width.
    EXPECT_EQ(bare.lineWidth(552), 340);
    EXPECT_EQ(bare.lineWidth(200), 200);
    EXPECT_EQ(bare.lineWidth(-4), 0);
    EXPECT_EQ(bare.buttonRowHeight({.button = {100, 28}}), 0) << "no space for a button that is not there";
    // The row is the 16 points above the button plus the button's height of 28, which makes 44;
    // its width plays no part.
    EXPECT_EQ(acting.buttonRowHeight({.button = {100, 28}}), 16 + 28);
}

TEST(KeyCap, SquareForOneLetterWiderForNames)
{
    const KeyCapSpec key = keyCapSpec();
    // The width is the text plus 10 points but at least 20, so 7 gives 17 and is raised to 20,
    // while 48 gives 58. The height is the text's own, again at least 20, so 24 stays 24 with
    // nothing added.
    EXPECT_EQ(key.size({7, 13}), (Size{20, 20}));
    EXPECT_EQ(key.size({48, 13}), (Size{58, 20}));
    EXPECT_EQ(key.size({10, 24}), (Size{20, 24}));
    EXPECT_EQ(key.lineLimit, 1);
    EXPECT_EQ(key.font, (FontToken{11, FontWeight::semibold, FontDesign::rounded}));
    EXPECT_EQ(key.textColor, Ink::secondary());
    EXPECT_EQ(key.fill, Surface::control());
    EXPECT_EQ(key.border, Surface::controlStroke());
    EXPECT_EQ(key.lipColor, Surface::controlStroke());
    // The lip lies along the bottom edge: 3 points in from each side leave 20 - 6 = 14 of width,
    // and its 1.5 points of height start at 20 - 1.5 = 18.5.
    EXPECT_EQ(key.lipFrame({20, 20}), (Rect{3, 18.5, 14, 1.5}));
}

TEST(Symbols, KnownNamesHaveFilesAndOthersDrawNothing)
{
    EXPECT_EQ(Symbols::fileName("magnifyingglass"), "magnifyingglass.svg");
    // A name has to match a known one exactly. A path in front of it or the file's extension after
    // it gives no file, so callers pass the bare name.
    for (const char* name : {"", "nonexistent", "../magnifyingglass", "magnifyingglass.svg", "Trash"})
        EXPECT_EQ(Symbols::fileName(name), std::nullopt) << name;

    // Compares both ways at once: a name without a file fails, and so does a file without a name.
    // Everything in the folder counts, so a stray file of another kind fails the test as well.
    std::set<std::string> listed, shipped;
    for (std::string_view name : Symbols::names())
        listed.insert(*Symbols::fileName(name));
    for (const auto& entry : std::filesystem::directory_iterator(TESSARY_UI_SYMBOLS_DIR))
        shipped.insert(entry.path().filename().string());
    EXPECT_EQ(listed, shipped);
}

TEST(Symbols, LinesThickenWithTheWeightFromTheRegularDrawing)
{
    // Regular is the unit: at that weight a line is drawn at the width its file gives.
    EXPECT_EQ(Symbols::strokeScale(FontWeight::regular), 1);
    EXPECT_NEAR(Symbols::strokeScale(FontWeight::semibold), 1.5, 0.05);
    constexpr FontWeight lightestFirst[] = {FontWeight::ultraLight, FontWeight::thin,   FontWeight::light,
                                            FontWeight::regular,    FontWeight::medium, FontWeight::semibold,
                                            FontWeight::bold,       FontWeight::heavy,  FontWeight::black};
    // Starts at 1 because each step looks back at its lighter neighbour. The comparison is strict,
    // so no two weights may share a thickness.
    for (std::size_t index = 1; index < std::size(lightestFirst); ++index)
        EXPECT_LT(Symbols::strokeScale(lightestFirst[index - 1]), Symbols::strokeScale(lightestFirst[index])) << index;
}

// A glyph stands as tall as capitals of its size; a wide one is bounded by its width instead.
TEST(Symbols, GlyphsStandAsTallAsCapitalsAndWideOnesAsWideAsAllowed)
{
    struct Case {
        double size, width, height, drawnWidth, drawnHeight;
    };
    // Capitals stand 0.727 of the size, so a check of size 10 is 7.27 tall and 16 × 7.27 / 13 =
    // 8.95 wide. A width may reach 1.25 times the capital height. The minus at size 13 would be
    // about 76 wide if scaled to 9.45 tall, so its width is held to 11.81 and its height follows
    // as 2.5 × 11.81 / 20 = 1.48. A drawing with no size must still give a finite scale, since
    // zero times infinity is not a number and would fail the check.
    const Case cases[] = {
        {10, 16, 13, 8.95, 7.27},         // a check: as tall as the capitals
        {20, 10, 20, 7.27, 14.54},        // tall and narrow
        {13, 20, 2.5, 9.45 * 1.25, 1.48}, // a minus: as wide as allowed
        {13, 0, 0, 0, 0},
    };
    for (const auto& [size, width, height, drawnWidth, drawnHeight] : cases) {
        const double scale = Symbols::glyphScale(size, width, height);
        EXPECT_NEAR(width * scale, drawnWidth, 0.02) << size << " " << width << "×" << height;
        EXPECT_NEAR(height * scale, drawnHeight, 0.02) << size << " " << width << "×" << height;
    }
}

// Lines thicken with the weight up to a drawing's bound, which never thins them below the file's width.
TEST(Symbols, LinesThickenUpToTheDrawingsBound)
{
    EXPECT_DOUBLE_EQ(Symbols::strokeWidth(FontWeight::regular, 2, std::nullopt), 2);
    EXPECT_DOUBLE_EQ(Symbols::strokeWidth(FontWeight::heavy, 2, std::nullopt),
                     2 * Symbols::strokeScale(FontWeight::heavy));
    EXPECT_DOUBLE_EQ(Symbols::strokeWidth(FontWeight::heavy, 2, 2.4), 2.4);
    // Medium already reaches the bound from a file width of 2, so its scale is at least 1.2.
    EXPECT_DOUBLE_EQ(Symbols::strokeWidth(FontWeight::medium, 2, 2.4), 2.4);
    // The bound is only a ceiling. Light scales below 1, so the line stays thinner than the file's
    // 2 points and the bound does not lift it to 2.4.
    EXPECT_DOUBLE_EQ(Symbols::strokeWidth(FontWeight::light, 2, 2.4), 2 * Symbols::strokeScale(FontWeight::light));
    EXPECT_DOUBLE_EQ(Symbols::strokeWidth(FontWeight::black, 3, 2.4), 3) << "never thinner than the file";
}

TEST(GlassSlider, KnobGlowsBrighterAndWiderWhileFocused)
{
    const Accent accent;
    const GlassSliderLook idle = glassSliderLook(accent, false);
    const GlassSliderLook focused = glassSliderLook(accent, true);
    // Focus raises the opacity from 0.3 to 0.7 and the blur from 4 to 6. With no offset, the glow
    // surrounds the knob evenly.
    EXPECT_EQ(idle.glow, (Shadow{accent.top.opacity(0.3), 4, 0, 0}));
    EXPECT_EQ(focused.glow, (Shadow{accent.top.opacity(0.7), 6, 0, 0}));
    EXPECT_EQ(idle.fill, accent.gradient());
    EXPECT_EQ(idle.rail, Surface::control());
    EXPECT_EQ(idle.railStroke, Surface::controlStroke());
    // The knob has two shadows: this fixed dark one, set 1 point down, and the accent glow that
    // changes with focus.
    EXPECT_EQ(idle.knobShadow, (Shadow{Color(0x000000, 0.25), 2, 0, 1}));
    EXPECT_EQ(idle.valueFont, Font::roundedSmall);
    EXPECT_EQ(idle.valueColor, Ink::secondary());
}

TEST(TickBoxStyle, ToggleShowsOnOrOffWithTheEnabledBorderAlways)
{
    const Accent accent;
    // The style hands over to the shared tick box mark with enabled always true, so a toggle and a
    // tick box look alike.
    EXPECT_EQ(TickBoxStyle::mark(true, accent), tickBoxMark(tessary::TickState::on, true, accent));
    EXPECT_EQ(TickBoxStyle::mark(false, accent), tickBoxMark(tessary::TickState::off, true, accent));
    // The border is also pinned by value, because the comparisons above would still pass if both
    // sides changed together.
    EXPECT_EQ(TickBoxStyle::mark(false, accent).border, Ink::tertiary().opacity(0.75));
    EXPECT_EQ(TickBoxStyle::accessibilityValue(true), "On");
    EXPECT_EQ(TickBoxStyle::accessibilityValue(false), "Off");
    EXPECT_EQ(TickBoxStyle::animation(true).timing.duration, 0.15);
}
