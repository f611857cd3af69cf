#pragma once

#include "TessaryUI/AreaSelector/AreaSelector.h"

#include <QColor>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tessary::ui::quick {

/// Lets the user drag out an area anywhere on the screens: `pick` covers every screen with a window that
/// dims what it shows (drawing the screen's picture beneath where no compositing manager lets the screen
/// show through) and `picked` tells the area in Qt's global coordinates, or null when the user cancels (Escape,
/// a right click, a click without a drag) or when a pick already runs. The window that was active when
/// the pick began has the activation back first: another program's through the window manager, this
/// program's own by the focus it had.
class AreaSelectorItem : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AreaSelector)
    Q_PROPERTY(bool picking READ picking NOTIFY pickingChanged)

public:
    explicit AreaSelectorItem(QObject* parent = nullptr);
    ~AreaSelectorItem() override;

    bool picking() const;

    /// `accent` colours the selection's border (invalid: the kit's pink); `hint` shows under the pointer.
    Q_INVOKABLE void pick(const QColor& accent = QColor(), const QString& hint = QString());
    Q_INVOKABLE void cancel();

    /// The windows shown while picking, one per screen in the system's order, for tests.
    QList<QObject*> windows() const;

signals:
    void picked(const QVariant& area);
    void pickingChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Screens;
    std::shared_ptr<Screens> screens_;
    std::unique_ptr<AreaSelector> selector_;
};

} // namespace tessary::ui::quick
