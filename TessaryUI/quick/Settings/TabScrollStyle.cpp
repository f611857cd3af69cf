/*
 * Works out how tall a settings tab may be on the attached screens and whether its content has to
 * scroll. Changes to the screens lead to `refresh`, while a new content height goes through
 * `change`. `build` then reads the screens afresh, so no budget is stored between runs except in
 * the look itself.
 */
#include "TessaryUI/quick/Settings/TabScrollStyle.h"

#include "TessaryUI/Settings/SettingsLayout.h"

#include <QGuiApplication>
#include <QScreen>

#include <vector>

namespace tessary::ui::quick {

TabScrollStyle::TabScrollStyle(QObject* parent) : Style(parent)
{
    // The cast gives null when there is no application object or it is not a GUI one.
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        const auto screensChanged = [this] {
            watchScreens();
            refresh();
        };
        connect(application, &QGuiApplication::screenAdded, this, screensChanged);
        connect(application, &QGuiApplication::screenRemoved, this, screensChanged);
    }
    watchScreens();
}

TabScrollStyle::~TabScrollStyle()
{
    for (const auto& watch : std::as_const(watches_))
        disconnect(watch);
}

void TabScrollStyle::watchScreens()
{
    for (const auto& watch : std::as_const(watches_))
        disconnect(watch);
    // Without clearing, going from two screens to three would leave five connections, and the
    // first two screens would refresh twice.
    watches_.clear();
    for (QScreen* screen : QGuiApplication::screens())
        watches_.append(connect(screen, &QScreen::availableGeometryChanged, this, [this] { refresh(); }));
}

void TabScrollStyle::setContentHeight(qreal height) { change(contentHeight_, height); }

double TabScrollStyle::screenBudget()
{
    std::vector<double> heights;
    for (const QScreen* screen : QGuiApplication::screens())
        heights.push_back(screen->availableGeometry().height());
    return TabScroll::budget(heights);
}

// The context is unused because the result holds just numbers and flags.
TabScrollStyleLook TabScrollStyle::build(const StyleContext&) const
{
    const double budget = screenBudget();
    const TabScroll::Layout layout = TabScroll::layout(budget, contentHeight_);
    return {
        .budget = budget,
        .overflows = layout.overflows,
        .bottomPadding = layout.bottomPadding,
        .scrollEnabled = layout.scrollEnabled,
        .indicators = layout.indicators,
        .height = layout.height,
        .fade = layout.fade,
    };
}

bool TabScrollStyle::choose(const StyleContext& context) { return keep(look_, build(context)); }

} // namespace tessary::ui::quick
