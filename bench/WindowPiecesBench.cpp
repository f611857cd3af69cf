// The kit's extra windows and its glass card, painted on the main thread, offscreen.
//
// selectionDragStep: one step of a drag across two screens of 1920 by 1080: the selector moves the
// selection and both screens' selection views are painted anew in full. The time per step is the figure
// to quote; a frame at 60 per second leaves 16 ms.
// fitCountOf40Tools: which of 40 tools fit a tool row's width beside two pinned ones, their titles'
// widths measured once and then read from the cache, as a row does at every change of its width.
// cardAtNewSize: the card behind the apps list (340 by 558 points, its shadow's room around it) painted
// one point taller at each step, as a window being resized or a card growing draws it: its shadow's
// plane is stretched along the straight edges from the small plane of its corners, blurred once and
// kept. A frame at 60 per second leaves 16 ms.
// cardAgain: the same card painted again at the same size, as an appearance change or a new tint does:
// the blurred shadow is kept and only tinted.

#include "TessaryUI/AreaSelector/AreaSelector.h"
#include "TessaryUI/Glass/Glass.h"
#include "TessaryUI/WindowPieces/OverflowToolRow.h"
#include "TessaryUI/quick/AreaSelector/SelectionView.h"
#include "TessaryUI/quick/Glue/Conversions.h"
#include "TessaryUI/quick/Shapes/ShapeView.h"
#include "TessaryUI/quick/WindowPieces/TitleWidths.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tessary::ui;

// Two screens side by side whose views are painted at every change, as the screen would show them.
struct PaintedScreens : SelectionScreens {
    std::vector<tessary::Rect> screens{tessary::Rect(0, 0, 1920, 1080), tessary::Rect(1920, 0, 1920, 1080)};
    std::vector<std::unique_ptr<quick::SelectionView>> views;
    std::vector<QImage> pictures;

    PaintedScreens()
    {
        for (std::size_t index = 0; index < screens.size(); ++index) {
            views.push_back(std::make_unique<quick::SelectionView>());
            views.back()->setSize(QSizeF(1920, 1080));
            pictures.emplace_back(1920, 1080, QImage::Format_ARGB32_Premultiplied);
        }
    }
    std::vector<tessary::Rect> frames() const override { return screens; }
    tessary::Point pointer() const override { return {100, 100}; }
    void open(const std::vector<SelectionPanel>& panels, const AreaLook& look) override
    {
        for (std::size_t index = 0; index < views.size(); ++index) {
            views[index]->setLook(look);
            views[index]->setPanel(panels[index]);
        }
    }
    void update(std::size_t index, const SelectionPanel& panel) override
    {
        views[index]->setPanel(panel);
        pictures[index].fill(Qt::transparent);
        QPainter painter(&pictures[index]);
        views[index]->paint(&painter);
    }
    void close() override {}
    std::optional<FrontProgram> frontmost() const override { return std::nullopt; }
    std::optional<std::string> ownIdentifier() const override { return std::nullopt; }
    void activate(const FrontProgram&) override {}
    void giveBackFocus() override {}
};

void selectionDragStep(benchmark::State& state)
{
    auto screens = std::make_shared<PaintedScreens>();
    AreaSelector selector(screens, std::make_shared<ManualScheduler>());
    selector.pick(AreaLook{.hint = "Drag over an area"}, [](std::optional<tessary::Rect>) {});
    selector.begin({1700, 300});
    double x = 1900;
    for (auto _ : state) {
        selector.update({x, 700});
        x = x >= 2400 ? 1900 : x + 7;
        benchmark::DoNotOptimize(screens->pictures.front().constBits());
    }
    selector.cancel();
}
BENCHMARK(selectionDragStep)->Unit(benchmark::kMillisecond);

void fitCountOf40Tools(benchmark::State& state)
{
    std::vector<std::string> tools;
    for (int index = 0; index < 40; ++index)
        tools.push_back("Tool number " + std::to_string(index));
    const std::vector<std::string> pinned{"Settings", "Help"};
    quick::TitleWidths widths(OverflowToolRow::titleFont);
    const OverflowToolRow::Measure measure = [&widths](std::string_view title) { return widths(title); };
    double width = 600;
    for (auto _ : state) {
        benchmark::DoNotOptimize(OverflowToolRow::fitCount(tools, pinned, width, measure));
        width = width >= 2400 ? 600 : width + 13;
    }
}
BENCHMARK(fitCountOf40Tools)->Unit(benchmark::kMicrosecond);

// The list panel's card in the light appearance, as the glass card's style dresses it.
void dressAsTheListCard(quick::ShapeView& card)
{
    const GlassSpec glass = glassSpec(Radius::panel);
    card.setRadius(glass.shape.radius);
    card.setFillTop(quick::toQColor(glass.fill, ColorScheme::light));
    card.setFillBottom(quick::toQColor(glass.fill, ColorScheme::light));
    card.setShadowColor(quick::toQColor(glass.shadow.color, ColorScheme::light));
    card.setShadowRadius(glass.shadow.radius);
    card.setShadowX(glass.shadow.x);
    card.setShadowY(glass.shadow.y);
}

// One paint into a fresh picture of the item's size, as the window's painted items are drawn.
void paintOnce(quick::ShapeView& card)
{
    QImage picture(card.size().toSize(), QImage::Format_RGBA8888_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    card.paint(&painter);
    painter.end();
    benchmark::DoNotOptimize(picture.constBits());
}

void cardAtNewSize(benchmark::State& state)
{
    quick::ShapeView card;
    dressAsTheListCard(card);
    const int reach = card.reach();
    double height = 558;
    for (auto _ : state) {
        card.setSize(QSizeF(340 + 2 * reach, height + 2 * reach));
        paintOnce(card);
        height = height >= 758 ? 558 : height + 1;
    }
}
BENCHMARK(cardAtNewSize)->Unit(benchmark::kMillisecond);

void cardAgain(benchmark::State& state)
{
    quick::ShapeView card;
    dressAsTheListCard(card);
    const int reach = card.reach();
    card.setSize(QSizeF(340 + 2 * reach, 558 + 2 * reach));
    for (auto _ : state)
        paintOnce(card);
}
BENCHMARK(cardAgain)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
