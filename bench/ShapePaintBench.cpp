// The kit's glass card painted as the window hands it to the renderer, offscreen.
//
// cardAtNewSize: the card behind the apps list (340 by 558 points, its shadow's room around it) painted
// one point taller at each step, as a window being resized draws it: its shadow is blurred again every
// time. A frame at 60 per second leaves 16 ms.
// cardAgain: the same card painted again at the same size, as an appearance change or a new tint does:
// the blurred shadow is kept and only tinted.

#include "TessaryUI/Glass/Glass.h"
#include "TessaryUI/quick/Glue/Conversions.h"
#include "TessaryUI/quick/Shapes/ShapeView.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

using namespace tessary::ui;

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
