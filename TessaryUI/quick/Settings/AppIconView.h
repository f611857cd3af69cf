#pragma once

#include "TessaryUI/quick/Glue/PaintedView.h"

#include <QtQml/qqmlregistration.h>

namespace tessary::ui::quick {

/// The running application's icon, scaled to fill the item; nothing while the application has none,
/// which `hasIcon` tells, and a new icon as soon as the application is given one. Hidden from screen
/// readers.
class AppIconView : public tessary::ui::quick::PaintedView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasIcon READ hasIcon NOTIFY hasIconChanged)

public:
    explicit AppIconView(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;

    bool hasIcon() const { return hasIcon_; }

signals:
    void hasIconChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool hasIcon_ = false;
};

} // namespace tessary::ui::quick
