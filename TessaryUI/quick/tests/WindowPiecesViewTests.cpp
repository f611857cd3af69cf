// The window pieces on real windows and images: the on-screen watcher over a window's life, and the
// status glyph's badge cut into a glyph's pixels.
#include "EventLoopWait.h"

#include "TessaryUI/quick/WindowPieces/OnScreenItem.h"
#include "TessaryUI/quick/WindowPieces/StatusGlyphImage.h"

#include <QQuickWindow>

#include <gtest/gtest.h>

#include <vector>

using tessary::ui::quick::OnScreenItem;
using tessary::ui::StatusGlyph::Mark;

TEST(OnScreenItem, ReportsEachChangeOfItsWindowOnceAfterTheEvent)
{
    QQuickWindow window;
    window.resize(40, 40);
    OnScreenItem item;
    std::vector<bool> reports;
    QObject::connect(&item, &OnScreenItem::changed, [&](bool onScreen) { reports.push_back(onScreen); });
    item.setParentItem(window.contentItem());
    // A window that is not shown says nothing: the state already was "not on screen".
    runFor(30);
    EXPECT_TRUE(reports.empty());

    window.show();
    EXPECT_TRUE(reports.empty()) << "never from inside the event";
    ASSERT_TRUE(waitUntil([&] { return !reports.empty(); }));
    runFor(30);
    EXPECT_EQ(reports, std::vector<bool>{true});
    EXPECT_TRUE(item.onScreen());

    window.showMinimized();
    ASSERT_TRUE(waitUntil([&] { return reports.size() == 2; }));
    EXPECT_EQ(reports.back(), false);
    window.showNormal();
    ASSERT_TRUE(waitUntil([&] { return reports.size() == 3; }));
    window.close();
    ASSERT_TRUE(waitUntil([&] { return reports.size() == 4; }));
    runFor(30);
    EXPECT_EQ(reports, (std::vector<bool>{true, false, true, false}));
}

TEST(StatusGlyphImage, CutsTheBadgeIntoTheGlyphAndLeavesAnUnmarkedOneAlone)
{
    QImage base(18, 18, QImage::Format_ARGB32_Premultiplied);
    base.fill(Qt::black);
    EXPECT_EQ(tessary::ui::quick::statusGlyph(base, std::nullopt).cacheKey(), base.cacheKey());

    const QImage paused = tessary::ui::quick::statusGlyph(base, Mark::paused);
    EXPECT_EQ(paused.size(), base.size());
    // Rows count from the top: pixel (10, 14) is the point (10.5, 3.5) of the glyph, inside the cut but
    // left of the pause sign; (12, 13) lies in the first bar; (2, 2) is far from the badge.
    EXPECT_EQ(qAlpha(paused.pixel(10, 14)), 0);
    EXPECT_EQ(paused.pixel(12, 13), QColor(Qt::black).rgba());
    EXPECT_EQ(paused.pixel(2, 2), QColor(Qt::black).rgba());
    EXPECT_EQ(qAlpha(base.pixel(10, 14)), 255) << "the base stays as it was";

    const QImage attention = tessary::ui::quick::statusGlyph(base, Mark::attention);
    // The cut's rim beside the dot is clear; the dot's centre is ink.
    EXPECT_EQ(qAlpha(attention.pixel(10, 14)), 0);
    EXPECT_EQ(attention.pixel(14, 14), QColor(Qt::black).rgba());

    EXPECT_TRUE(tessary::ui::quick::statusGlyphIcon(base, Mark::paused).isMask());
}
