/*
 * Checks how the undo line's card looks in each colour scheme, and that a line already showing a
 * note follows changes to its settings.
 */
#include "TessaryUI/DoingPieces/UndoLine.h"

#include <gtest/gtest.h>

#include <memory>

using namespace tessary::ui;

TEST(UndoLineCard, WindowGradientCardWithADeeperShadowInTheDark)
{
    const Accent accent;
    const UndoLineCardLook light = undoLineCardLook(accent, ColorScheme::light);
    const UndoLineCardLook dark = undoLineCardLook(accent, ColorScheme::dark);
    // Only the shadow's alpha depends on the scheme, 0.14 against 0.4; its other numbers stay the
    // same.
    EXPECT_EQ(light.shadow, (Shadow{Color(0x000000, 0.14), 14, 0, 6}));
    EXPECT_EQ(dark.shadow, (Shadow{Color(0x000000, 0.4), 14, 0, 6}));
    EXPECT_EQ(light.fill, (Gradient{Surface::windowTop(), Surface::windowBottom()}));
    EXPECT_EQ(light.stroke, Surface::cardStroke());
    EXPECT_EQ(light.shape, Shape::roundedRectangle(18));
    EXPECT_EQ(light.symbolColor, accent.ink);
    EXPECT_EQ(light.textColor, Ink::primary());
    EXPECT_EQ(light.maxLines, 2);
    EXPECT_EQ(light.maxWidth, 420);
}

TEST(UndoLineCard, SettingsChangedOnALiveLineTakeEffectAtOnce)
{
    auto clock = std::make_shared<ManualScheduler>();
    UndoLine line(clock, false, false);
    int undone = 0;
    line.setNote(UndoNote("Hid Notes", [&] { ++undone; }));
    // With the switch off the press is refused and the note stays, so the later press can still
    // undo it.
    EXPECT_FALSE(line.commandZPressed());
    line.setCommandZ(true);
    line.setReserves(true);
    EXPECT_EQ(line.contentBottomInset(), UndoLine::reservedHeight);
    EXPECT_TRUE(line.commandZPressed());
    EXPECT_EQ(undone, 1);
    // The room is kept only while there is a note: the undo used it up, so the inset falls to 0
    // although reserving is still on.
    EXPECT_EQ(line.contentBottomInset(), 0);
}
