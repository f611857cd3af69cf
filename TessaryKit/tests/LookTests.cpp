/*
 * Pins down the colours of the look: the dark and light palettes, the table of accent pairs, and
 * the arithmetic for contrast and blending. Palettes and pairs are shared objects handed out by
 * reference, so several checks compare addresses and not just values. The contrast functions work
 * on plain hex colours and are tested on numbers that can be worked out by hand.
 */
#include "TessaryKit/look/AccentPair.h"
#include "TessaryKit/look/Contrast.h"
#include "TessaryKit/look/Palette.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

using tessary::AccentPair;
using tessary::Palette;

TEST(Palette, HoldsTheTwoAppearances)
{
    const Palette& dark = Palette::dark();
    const Palette& light = Palette::light();
    EXPECT_EQ(dark.name, "dark");
    EXPECT_EQ(light.name, "light");
    EXPECT_EQ(dark.windowTop, 0x15132Au);
    EXPECT_EQ(light.windowBottom, 0xE8E6F0u);
    EXPECT_EQ(dark.primary, (Palette::Tone{0xFFFFFF, 0.92}));
    EXPECT_EQ(light.card, (Palette::Tone{0xFFFFFF, 0.72}));
    EXPECT_EQ(light.cardStroke, (Palette::Tone{0x000000, 0.13}));
    EXPECT_EQ(dark.danger, (Palette::Tone{0xFF6B6B, 1.0}));
    EXPECT_EQ(light.danger, (Palette::Tone{0xBE2E28, 1.0}));
    EXPECT_NE(dark, light);
    EXPECT_EQ(&Palette::dark(), &dark) << "built once";
}

TEST(Palette, TextOnTheAccentIsDarkInDarkAndLightInLight)
{
    EXPECT_EQ(Palette::dark().onAccent, (Palette::Tone{0x000000, 0.8}));
    EXPECT_EQ(Palette::light().onAccent, (Palette::Tone{0xFFFFFF, 1.0}));
    // Of the light palette's text tones only the primary one is not black.
    const Palette& light = Palette::light();
    EXPECT_EQ(light.primary.hex, 0x17161Fu);
    for (const Palette::Tone& tone : {light.secondary, light.tertiary})
        EXPECT_EQ(tone.hex, 0x000000u);
}

TEST(Palette, DescribesItselfByName)
{
    std::ostringstream out;
    out << Palette::light();
    EXPECT_EQ(out.str(), "light");
    EXPECT_EQ(Palette::dark().description(), "dark");
}

TEST(AccentPair, FindsTheFamilysPairsByExactName)
{
    // The lookup returns a reference to the shared entry, not a copy, so the same pair is reached
    // by name, through its own accessor and by walking the family.
    const AccentPair& pair = AccentPair::named("uninstall");
    EXPECT_EQ(pair.name, "uninstall");
    EXPECT_EQ(pair.dark, (AccentPair::Stops{0xB9F783, 0x88D433, 0xB0F275}));
    EXPECT_EQ(pair.light, (AccentPair::Stops{0x4F8207, 0x426F02, 0x426F02}));
    EXPECT_EQ(&pair, &AccentPair::uninstall());
    for (const AccentPair& member : AccentPair::family())
        EXPECT_EQ(&AccentPair::named(member.name), &member) << member;
}

TEST(AccentPair, GivesTheStandardPairForAnyOtherName)
{
    const AccentPair& standard = AccentPair::standard();
    EXPECT_EQ(standard.dark, (AccentPair::Stops{0xFFFFFF, 0xD6D1EE, 0xECE9FA}));
    EXPECT_EQ(standard.light, (AccentPair::Stops{0x34304F, 0x242138, 0x2B2840}));
    // Neither case nor a trailing space is forgiven. The standard pair's own name is looked up
    // too: it isn't in the family table, and the fallback still gives the right pair.
    for (const char* name : {"Uninstall", "", "uninstall ", standard.name.c_str()})
        EXPECT_EQ(AccentPair::named(name), standard) << "'" << name << "'";
}

TEST(AccentPair, FamilyTableHasTwelveDistinctPairsWithoutTheStandardOne)
{
    const auto family = AccentPair::family();
    // The size is asserted, not just expected, because the code below calls front and indexes a
    // fixed array of twelve addresses. A longer family would read past the end of that array.
    ASSERT_EQ(family.size(), 12u);
    EXPECT_EQ(family.front(), AccentPair::uninstall());
    std::set<std::string> names;
    for (const AccentPair& pair : family) {
        // The set drops repeated names, so a size equal to the family's proves that the names are
        // distinct.
        names.insert(pair.name);
        EXPECT_NE(pair.name, AccentPair::standard().name);
        EXPECT_NE(pair.dark, pair.light) << pair;
    }
    EXPECT_EQ(names.size(), family.size());
    // The order here must match the family table, since entries are compared by position. A pair
    // added to the family or moved within it has to be added or moved here as well.
    const AccentPair* constants[] = {
        &AccentPair::uninstall(), &AccentPair::pages(),     &AccentPair::redact(), &AccentPair::compare(),
        &AccentPair::unwrap(),    &AccentPair::capture(),   &AccentPair::rename(), &AccentPair::shrink(),
        &AccentPair::convert(),   &AccentPair::clipboard(), &AccentPair::timer(),  &AccentPair::focus(),
    };
    for (std::size_t index = 0; index < family.size(); ++index)
        EXPECT_EQ(constants[index], &family[index]) << family[index];
}

TEST(Contrast, RatioRunsFromOneToTwentyOne)
{
    using tessary::Contrast::ratio;
    // White has luminance 1 and black 0, so the ratio is (1 + 0.05) / (0 + 0.05) = 21. The lighter
    // colour is divided by the darker one whichever comes first, hence the swapped pair below.
    EXPECT_DOUBLE_EQ(ratio(0x000000, 0xFFFFFF), 21.0);
    EXPECT_DOUBLE_EQ(ratio(0xFFFFFF, 0x000000), 21.0);
    EXPECT_DOUBLE_EQ(ratio(0x3A7BD5, 0x3A7BD5), 1.0);
    // Bits above the colour are ignored.
    EXPECT_DOUBLE_EQ(ratio(0xFF000000, 0x00FFFFFF), 21.0);
    // Both sides of the sRGB curve's bend: 10 of 255 lies on its straight line, 128 on the power curve.
    EXPECT_NEAR(tessary::Contrast::luminance(0x0A0A0A), 10.0 / 255 / 12.92, 1e-12);
    EXPECT_NEAR(tessary::Contrast::luminance(0x808080), 0.2158605, 1e-6);
    // A full red channel becomes 1 on the linear scale, which leaves just red's weight in the sum.
    EXPECT_NEAR(tessary::Contrast::luminance(0xFF0000), 0.2126, 1e-12);
    // The grey's luminance is about 0.181, so the ratio is 1.05 / 0.231, or roughly 4.54.
    EXPECT_NEAR(ratio(0x767676, 0xFFFFFF), 4.54, 0.01);
}

TEST(Contrast, BlendWeighsEachChannelAndRoundsHalvesUp)
{
    using tessary::Contrast::blend;
    // Half of 255 is 127.5, which rounds up to 128, or 0x80.
    EXPECT_EQ(blend(0xFFFFFF, 0x000000, 0.5), 0x808080u);
    EXPECT_EQ(blend(0x123456, 0xABCDEF, 1.0), 0x123456u);
    EXPECT_EQ(blend(0x123456, 0xABCDEF, 0.0), 0xABCDEFu);
    // The weight belongs to the first colour. Red becomes 255 * 0.25 = 63.75, rounded to 64
    // (0x40), and blue 255 * 0.75 = 191.25, rounded to 191 (0xBF).
    EXPECT_EQ(blend(0xFF0000, 0x0000FF, 0.25), 0x4000BFu);
    EXPECT_EQ(blend(0xFF000000, 0x00000000, 0.5), 0x000000u);
}
