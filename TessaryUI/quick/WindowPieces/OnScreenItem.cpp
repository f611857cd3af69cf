/*
 * Ties an `OnScreen` watcher to a Qt Quick item: the watcher gets a window watch made for this
 * item, and its callback is passed on as the `changed` signal.
 */
#include "TessaryUI/quick/WindowPieces/OnScreenItem.h"

#include "TessaryUI/quick/LoopLayerView/ItemWindowWatch.h"

namespace tessary::ui::quick {

OnScreenItem::OnScreenItem(QQuickItem* parent)
    : QQuickItem(parent),
      watcher_(std::make_unique<OnScreen>(std::make_shared<ItemWindowWatch>(this),
                                          [this](bool onScreen) { emit changed(onScreen); }))
{
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
}

OnScreenItem::~OnScreenItem() = default;

} // namespace tessary::ui::quick
