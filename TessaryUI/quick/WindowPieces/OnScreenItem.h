#pragma once

#include "TessaryUI/WindowPieces/OnScreen.h"

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tessary::ui::quick {

/// An invisible item that tells whether it is on screen, its window shown and not covered and the items
/// above it visible: `changed(onScreen)` after each change, from the event loop, starting from false. It takes no
/// clicks, so it can lie behind anything.
class OnScreenItem : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(OnScreen)
    Q_PROPERTY(bool onScreen READ onScreen NOTIFY changed)

public:
    explicit OnScreenItem(QQuickItem* parent = nullptr);
    ~OnScreenItem() override;

    bool onScreen() const { return watcher_->last(); }

signals:
    void changed(bool onScreen);

private:
    std::unique_ptr<OnScreen> watcher_;
};

} // namespace tessary::ui::quick
