/*
 * Pins the rules behind the text fields as plain functions, without building a window. The glass
 * field's look follows from its kind, focus and accent, and its spoken name and clear button from
 * its texts. For the find field, a key press is mapped to an outcome, and a find command is
 * matched to a field by the window it belongs to.
 */
#include "TessaryUI/FieldPieces/FindField.h"
#include "TessaryUI/LookPieces/GlassField.h"

#include <gtest/gtest.h>

namespace tessary::ui {
namespace {

TEST(GlassField, BorderLightsUpInTheAccentWhileFocused)
{
    const Accent accent;
    const GlassFieldSpec idle = glassFieldSpec(GlassFieldSpec::Kind::plain, false, accent);
    const GlassFieldSpec focused = glassFieldSpec(GlassFieldSpec::Kind::plain, true, accent);
    EXPECT_EQ(idle.border, Surface::controlStroke());
    EXPECT_EQ(idle.borderWidth, 1);
    EXPECT_EQ(focused.border, accent.top.opacity(0.8));
    EXPECT_EQ(focused.borderWidth, 1.5);
    EXPECT_EQ(idle.fill, Surface::control());
    EXPECT_EQ(idle.shape, Shape::roundedRectangle(8));
    EXPECT_EQ(idle.minHeight, 28);
}

TEST(GlassField, OnlyTheMonospacedKindChangesTheFont)
{
    const Accent accent;
    EXPECT_EQ(glassFieldSpec(GlassFieldSpec::Kind::plain, false, accent).font, Font::bodyText);
    EXPECT_EQ(glassFieldSpec(GlassFieldSpec::Kind::secure, false, accent).font, Font::bodyText);
    const FontToken mono = glassFieldSpec(GlassFieldSpec::Kind::monospaced, false, accent).font;
    // Only the design differs; the size stays that of the body text.
    EXPECT_EQ(mono.design, FontDesign::monospaced);
    EXPECT_EQ(mono.size, Font::bodyText.size);
}

TEST(GlassField, ReadsItsLabelOrPromptAndItsClearButtonAsClearSearch)
{
    EXPECT_EQ(GlassField::accessibleName("Search", std::nullopt), "Search");
    // The optional second text wins when given, and the first is the fallback.
    EXPECT_EQ(GlassField::accessibleName("Search", std::string("Find apps")), "Find apps");
    EXPECT_EQ(GlassField::clearLabel(), "Clear Search");
    EXPECT_FALSE(GlassField::showsClear(""));
    EXPECT_TRUE(GlassField::showsClear("a"));
}

TEST(FindField, EscapeClearsThenHandsOffAndDownHandsOffOnlyToAList)
{
    using FindField::Key;
    using FindField::Outcome;
    struct Case {
        Key key;
        bool textEmpty;
        bool hasList;
        Outcome outcome;
    };
    // The outcome's flags read as key handled, text cleared, handed off. Escape on a filled field
    // gives {true, true, false}, and a further one on the emptied field gives {true, false, true}.
    // Down looks only at whether there is a list; without one the default outcome leaves the key
    // unhandled.
    const Case cases[] = {
        {Key::escape, false, true, {true, true, false}},
        {Key::escape, true, true, {true, false, true}},
        {Key::escape, false, false, {true, true, false}},
        {Key::escape, true, false, {true, false, true}},
        {Key::down, false, true, {true, false, true}},
        {Key::down, true, true, {true, false, true}},
        {Key::down, false, false, {}},
        {Key::down, true, false, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindField::press(c.key, c.textEmpty, c.hasList), c.outcome)
            << "key " << static_cast<int>(c.key) << " empty " << c.textEmpty << " list " << c.hasList;
}

TEST(FindField, FindFocusesOnlyTheFieldOfThatVeryWindow)
{
    // Two separate variables with equal values, so comparing by value would match the wrong window
    // and only comparing addresses passes.
    const int window = 1, other = 1;
    EXPECT_TRUE(FindField::findFocuses(&window, &window));
    EXPECT_FALSE(FindField::findFocuses(&other, &window)) << "an equal window is not the same window";
    // The type is spelled out because nullptr gives the template nothing to deduce it from. Two
    // nulls are equal pointers, yet having no window must not count as a match.
    EXPECT_FALSE(FindField::findFocuses<int>(nullptr, &window));
    EXPECT_FALSE(FindField::findFocuses<int>(&window, nullptr));
    EXPECT_FALSE(FindField::findFocuses<int>(nullptr, nullptr));
}

} // namespace
} // namespace tessary::ui
