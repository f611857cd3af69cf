#pragma once

#include "TessaryUI/quick/Glue/PaintedView.h"

#include <QtQml/qqmlregistration.h>

namespace tessary::ui::quick {

/// The running application's icon, scaled to fill the item; nothing while the application has none.
/// Hidden from screen readers.
class AppIconView : public PaintedView {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit AppIconView(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;
};

} // namespace tessary::ui::quick
