/*
 * Checks what a notice card keeps of the values it is given, how its outcome, accent, colour
 * scheme and drawing place turn into a look, and when it speaks. The looks come from free
 * functions that return plain values, so these tests compare colours, gradients and shadows
 * without drawing anything. Actions, the folder link and spoken text are followed through closures
 * that write into local variables. The announcement listener is shared beyond a single card, so
 * the test that sets it also clears it.
 */
#include "TessaryUI/DoingPieces/Announce.h"
#include "TessaryUI/LookPieces/NoticeCard.h"

#include <gtest/gtest.h>

using namespace tessary::ui;

namespace {

// Builds a card with a fixed title and neither details nor a folder, so a test names only the
// outcome, actions or symbol it is about. The fixed title is also the text the announcement test
// expects to hear.
NoticeCard card(NoticeOutcome outcome, std::vector<NoticeCard::Action> actions = {},
                std::optional<std::string> symbol = std::nullopt)
{
    return NoticeCard(outcome, std::move(symbol), "Moved to the Trash", std::nullopt, std::nullopt, std::nullopt,
                      std::move(actions), 360);
}

} // namespace

TEST(NoticeCard, KeepsTheFirstTwoOfMoreActions)
{
    std::vector<std::string> ran;
    std::vector<NoticeCard::Action> three;
    // Each closure copies its own title, because the loop variable is gone by the time an action
    // runs, while `ran` is shared by reference.
    for (const char* title : {"Undo", "Show", "Close"})
        three.push_back({title, false, [&ran, title] { ran.push_back(title); }});
    const NoticeCard notice = card(NoticeOutcome::done, three);
    ASSERT_EQ(notice.actions.size(), 2u);
    EXPECT_EQ(notice.actions[1].title, "Show");
    // Running the kept action shows that its closure still belongs to its title: index 1 records
    // "Show".
    notice.actions[1].run();
    EXPECT_EQ(ran, std::vector<std::string>{"Show"});
    EXPECT_TRUE(card(NoticeOutcome::done).actions.empty());
}

TEST(NoticeCard, ADoneBadgeDrawsTheCheckWithoutASymbolAndTheSymbolOnTheAccentWithOne)
{
    const Accent accent;
    const NoticeBadgeLook check = noticeBadgeLook(NoticeOutcome::done, std::nullopt, accent);
    EXPECT_EQ(check.mark, NoticeBadgeLook::Mark::check);
    EXPECT_EQ(check.shadow, (Shadow{accent.top.opacity(0.35), 6, 0, 2}));
    const NoticeBadgeLook symbol = noticeBadgeLook(NoticeOutcome::done, "trash.fill", accent);
    EXPECT_EQ(symbol.mark, NoticeBadgeLook::Mark::symbol);
    EXPECT_EQ(symbol.symbol, "trash.fill");
    EXPECT_EQ(symbol.fill, accent.gradient());
    EXPECT_EQ(symbol.symbolColor, Ink::onAccent());
    EXPECT_EQ(symbol.edge, Color(0xFFFFFF, 0.3));
}

TEST(NoticeCard, FailedAndLockedBadgesSitOnTheControlFillWithoutGlow)
{
    const Accent accent;
    for (const auto& [outcome, symbol] : {std::pair{NoticeOutcome::failed, "exclamationmark.triangle.fill"},
                                          std::pair{NoticeOutcome::locked, "lock.fill"}}) {
        // The caller's symbol is passed on purpose: for these outcomes the badge must show its own
        // symbol instead of "ignored".
        const NoticeBadgeLook badge = noticeBadgeLook(outcome, "ignored", accent);
        EXPECT_EQ(badge.mark, NoticeBadgeLook::Mark::symbol);
        EXPECT_EQ(badge.symbol, symbol);
        EXPECT_EQ(badge.fill, Gradient::solid(Surface::control()));
        EXPECT_EQ(badge.symbolColor, Ink::secondary());
        EXPECT_EQ(badge.edge, Color(0xFFFFFF, 0.1));
        EXPECT_TRUE(badge.shadow.isClear());
    }
}

TEST(NoticeCard, OffscreenTheCardIsOpaqueWithoutBlurAndSaysNothing)
{
    std::vector<std::string> heard;
    // The listener holds a reference to the local `heard`, so it has to be cleared before this
    // test returns.
    Announce::listener() = [&](const std::string& text) { heard.push_back(text); };
    const Accent accent;
    const NoticeCardLook shown = noticeCardLook(accent, ColorScheme::light, false);
    EXPECT_TRUE(shown.blur);
    EXPECT_EQ(shown.fill, (Gradient{Surface::windowTop().opacity(0.82), Surface::windowBottom().opacity(0.9)}));
    const NoticeCardLook offscreen = noticeCardLook(accent, ColorScheme::light, true);
    EXPECT_FALSE(offscreen.blur);
    EXPECT_EQ(offscreen.fill, (Gradient{Surface::windowTop(), Surface::windowBottom()}));

    const NoticeCard notice = card(NoticeOutcome::failed);
    // True means drawn offscreen, where the card stays silent; the same card then speaks its title
    // once when it appears with false.
    notice.appeared(true);
    EXPECT_TRUE(heard.empty());
    notice.appeared(false);
    EXPECT_EQ(heard, std::vector<std::string>{"Moved to the Trash"});
    Announce::listener() = nullptr;
}

TEST(NoticeCard, TheGlowAndShadowAreStrongerInTheDark)
{
    const Accent accent;
    const NoticeCardLook light = noticeCardLook(accent, ColorScheme::light, false);
    const NoticeCardLook dark = noticeCardLook(accent, ColorScheme::dark, false);
    EXPECT_EQ(light.glow, accent.top.opacity(0.14));
    EXPECT_EQ(dark.glow, accent.top.opacity(0.22));
    EXPECT_EQ(light.shadow, (Shadow{Color(0x000000, 0.16), 18, 0, 8}));
    EXPECT_EQ(dark.shadow, (Shadow{Color(0x000000, 0.45), 18, 0, 8}));
}

TEST(NoticeCard, TheFolderLinkIsNamedAfterItsFolder)
{
    int opened = 0;
    const NoticeCard notice(NoticeOutcome::done, std::nullopt, "Saved", "Report.txt", "12 KB",
                            NoticeCard::Folder{"Downloads", [&] { ++opened; }}, {}, 360);
    EXPECT_EQ(notice.folderLabel(), "Show Downloads in Finder");
    notice.folder->open();
    EXPECT_EQ(opened, 1);
    // A card without a folder has no label at all, rather than one with an empty name in it.
    EXPECT_EQ(card(NoticeOutcome::done).folderLabel(), std::nullopt);
}
