/*
 * Checks the design tokens against literal numbers, so a changed colour, size or shadow fails here
 * until its expected value is changed with it. An appearance name is first turned into a colour
 * scheme, and an adaptive colour then resolves to one RGBA for that scheme. Shadows and accents
 * are built from such colours and compared field by field or as a whole. The tests share only the
 * two scheme constants below and can run in any order.
 */
#include "TessaryUI/Tokens/Accent.h"
#include "TessaryUI/Tokens/Appearance.h"
#include "TessaryUI/Tokens/DesignTokens.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

using namespace tessary::ui;
using tessary::AccentPair;

namespace {

constexpr ColorScheme dark = ColorScheme::dark;
constexpr ColorScheme light = ColorScheme::light;

} // namespace

TEST(Color, SplitsHexIntoChannels)
{
    // The hex is read as red, green, blue: 0xFF8000 gives FF, 80 and 00. 0x80 is 128, so green is
    // 128/255, about 0.502, and not exactly a half.
    EXPECT_EQ(rgba(0xFF8000, 0.5), (RGBA{1.0, 128 / 255.0, 0.0, 0.5}));
    EXPECT_EQ(rgba(0x17161F, 1), (RGBA{0x17 / 255.0, 0x16 / 255.0, 0x1F / 255.0, 1}));
    // A colour made from one hex and one alpha has no second tone to choose, so both schemes must
    // give the same value.
    const Color plain(0x2A2160, 0.13);
    EXPECT_EQ(plain.resolved(dark), plain.resolved(light));
    EXPECT_EQ(Color().resolved(dark).alpha, 0);
    // opacity() multiplies the alpha a tone already has instead of replacing it: 0.8 × 0.5 is 0.4
    // in the dark and 0.5 × 0.5 is 0.25 in the light.
    const Color faded = Color::adaptive({0xFFFFFF, 0.8}, {0x000000, 0.5}).opacity(0.5);
    EXPECT_DOUBLE_EQ(faded.dark().alpha, 0.4);
    EXPECT_DOUBLE_EQ(faded.light().alpha, 0.25);
}

TEST(Appearance, ResolvesDarkOnlyForTheDarkFamily)
{
    // Only the four dark names give dark. A name that is not known, such as "solarized", falls
    // back to light and is no error.
    const std::pair<std::string_view, ColorScheme> cases[] = {
        {Appearance::darkAqua, dark},
        {Appearance::vibrantDark, dark},
        {Appearance::highContrastDarkAqua, dark},
        {Appearance::highContrastVibrantDark, dark},
        {Appearance::aqua, light},
        {Appearance::vibrantLight, light},
        {Appearance::highContrastAqua, light},
        {"", light},
        {"DarkAqua", light},
        {"solarized", light},
    };
    for (auto [appearance, scheme] : cases)
        EXPECT_EQ(Appearance::scheme(appearance), scheme) << "'" << appearance << "'";
}

TEST(Appearance, BestMatchIsNothingOutsideTheCandidatesFamilies)
{
    // With aqua as the only candidate, another light name still finds it, but a dark one gets
    // nothing rather than the nearest. An unknown name gets nothing too, although scheme() would
    // take it for light.
    const std::array<std::string_view, 1> onlyAqua{Appearance::aqua};
    EXPECT_EQ(Appearance::bestMatch(Appearance::vibrantLight, onlyAqua), Appearance::aqua);
    EXPECT_EQ(Appearance::bestMatch(Appearance::darkAqua, onlyAqua), std::nullopt);
    EXPECT_EQ(Appearance::bestMatch("unknown", onlyAqua), std::nullopt);
}

TEST(DesignTokens, ResolveEachTokenByAppearance)
{
    struct Case {
        const char* name;
        const Color& token;
        RGBA inDark;
        RGBA inLight;
    };
    // A token may change its hex, its alpha or both between the schemes. Surface.card stays white
    // and goes from 0.06 to 0.72, while Surface.hairline turns from white to black. Surface.shadow
    // has alpha 0 in the dark, so it draws nothing there.
    const Case cases[] = {
        {"Ink.primary", Ink::primary(), rgba(0xFFFFFF, 0.92), rgba(0x17161F, 1.0)},
        {"Ink.secondary", Ink::secondary(), rgba(0xFFFFFF, 0.62), rgba(0x000000, 0.62)},
        {"Ink.tertiary", Ink::tertiary(), rgba(0xFFFFFF, 0.55), rgba(0x000000, 0.56)},
        {"Ink.onAccent", Ink::onAccent(), rgba(0x000000, 0.8), rgba(0xFFFFFF, 1.0)},
        {"Ink.danger", Ink::danger(), rgba(0xFF6B6B, 1.0), rgba(0xBE2E28, 1.0)},
        {"Surface.card", Surface::card(), rgba(0xFFFFFF, 0.06), rgba(0xFFFFFF, 0.72)},
        {"Surface.cardStroke", Surface::cardStroke(), rgba(0xFFFFFF, 0.07), rgba(0x000000, 0.13)},
        {"Surface.hairline", Surface::hairline(), rgba(0xFFFFFF, 0.07), rgba(0x000000, 0.08)},
        {"Surface.sheen", Surface::sheen(), rgba(0xFFFFFF, 0.12), rgba(0xFFFFFF, 0.95)},
        {"Surface.control", Surface::control(), rgba(0xFFFFFF, 0.09), rgba(0x000000, 0.05)},
        {"Surface.controlStrong", Surface::controlStrong(), rgba(0xFFFFFF, 0.16), rgba(0x000000, 0.10)},
        {"Surface.controlStroke", Surface::controlStroke(), rgba(0xFFFFFF, 0.12), rgba(0x000000, 0.10)},
        {"Surface.windowTop", Surface::windowTop(), rgba(0x15132A, 1.0), rgba(0xF6F5FB, 1.0)},
        {"Surface.windowBottom", Surface::windowBottom(), rgba(0x09080F, 1.0), rgba(0xE8E6F0, 1.0)},
        {"Surface.shadow", Surface::shadow(), rgba(0x000000, 0.0), rgba(0x2A2160, 0.13)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.token.resolved(dark), c.inDark) << c.name;
        EXPECT_EQ(c.token.resolved(light), c.inLight) << c.name;
    }
    // An unknown appearance name ends at the token's light value, through the fallback in
    // scheme().
    EXPECT_EQ(Ink::primary().resolved(Appearance::scheme("neither")), rgba(0x17161F, 1.0));
    // Compares addresses, not colours: the accessor must hand out one lasting object, not build a
    // new one at each call.
    EXPECT_EQ(&Ink::primary(), &Ink::primary()) << "made once";
}

TEST(DesignTokens, FontsRadiiAndSpacings)
{
    EXPECT_EQ(Font::captionText.size, 11.5);
    EXPECT_EQ(Font::bigNumber, (FontToken{42, FontWeight::bold, FontDesign::rounded}));
    EXPECT_EQ(Font::bodyText, (FontToken{13, FontWeight::regular, FontDesign::standard}));
    // weighted() gives a token with only the weight changed; the size 12 and the standard design
    // carry over.
    EXPECT_EQ(Font::controlLabel.weighted(FontWeight::semibold),
              (FontToken{12, FontWeight::semibold, FontDesign::standard}));
    EXPECT_EQ(Radius::panel, 24);
    EXPECT_EQ(Radius::card, 14);
    EXPECT_EQ(Radius::sheet, 18);
    EXPECT_EQ(Radius::control, 8);
    EXPECT_EQ((std::array{Space::xs, Space::s, Space::m, Space::l, Space::xl, Space::xxl}),
              (std::array{4.0, 8.0, 12.0, 16.0, 18.0, 24.0}));
}

TEST(DesignTokens, ShadowsAreTintedCopiesOfTheirColour)
{
    const Color accent = Color::adaptive({0xB9F783, 1}, {0x4F8207, 1});
    EXPECT_EQ(glow(accent), (Shadow{accent.opacity(0.75), 16, 0, 0}));
    EXPECT_EQ(lift(accent), (Shadow{accent.opacity(0.35), 8, 0, 2}));
    // Both tones keep their hex and are faded alike; the light one goes from alpha 1 to 1 × 0.5.
    EXPECT_EQ(tintedShadow(accent, 0.5, 3, -1).color.light(), (Color::Tone{0x4F8207, 0.5}));
    EXPECT_FALSE(lift(accent).isClear());
    // Whether a shadow is clear hangs on its colour: with opacity 0 it counts as clear although 10
    // and 3 are not zero.
    EXPECT_TRUE((Shadow{Surface::shadow().opacity(0), 10, 0, 3}).isClear());
    EXPECT_EQ(DangerIconLabelStyle{}.iconColor(), Ink::danger());
}

TEST(Accent, MadeFromAPairAndEqualByNameAlone)
{
    const Accent accent = Accent::make(AccentPair::uninstall());
    EXPECT_EQ(accent.name, "uninstall");
    EXPECT_EQ(accent.top, Color::adaptive({0xB9F783, 1}, {0x4F8207, 1}));
    EXPECT_EQ(accent.bottom, Color::adaptive({0x88D433, 1}, {0x426F02, 1}));
    EXPECT_EQ(accent.ink, Color::adaptive({0xB0F275, 1}, {0x426F02, 1}));
    EXPECT_EQ(accent.gradient(), (Gradient{accent.top, accent.bottom}));

    // Only the name is compared, so an accent with another top colour is still equal. Code that
    // must notice a changed colour has to compare the fields, as the lines above do.
    Accent recoloured = accent;
    recoloured.top = Color(0xFF0000, 1);
    EXPECT_EQ(recoloured, accent);
    EXPECT_NE(Accent(AccentPair::pages()), accent);
    EXPECT_EQ(Accent().name, AccentPair::standard().name) << "the default of a view that sets none";
    EXPECT_EQ(Accent().top.dark().hex, 0xFFFFFFu);
}
