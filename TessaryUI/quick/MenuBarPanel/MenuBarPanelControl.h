#pragma once

#include "TessaryUI/MenuBarPanel/MenuBarPanel.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tessary::ui::quick {

/// A status item as a panel sees it: where its button is on screen, in Qt's global coordinates. A
/// system tray tells no place: the owner calls `placeAtPointer` when the tray is clicked, and the button
/// is taken as the point under the pointer. No button, no panel.
class StatusItemObject : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(StatusItem)
    Q_PROPERTY(QRectF buttonRect READ buttonRect WRITE setButtonRect NOTIFY buttonRectChanged)
    Q_PROPERTY(bool available READ available WRITE setAvailable NOTIFY availableChanged)

public:
    explicit StatusItemObject(QObject* parent = nullptr);

    QRectF buttonRect() const { return buttonRect_; }
    void setButtonRect(const QRectF& rect);
    bool available() const { return available_; }
    void setAvailable(bool available);

    /// The button as one point at the pointer.
    Q_INVOKABLE void placeAtPointer();

signals:
    void buttonRectChanged();
    void availableChanged();

private:
    QRectF buttonRect_;
    bool available_ = true;
};

/// What a menu-bar panel's window decides: where it hangs, when it hides, how it follows its content.
/// Declared inside the panel's window, with the status item and the item whose implicit size is the
/// content's.
class MenuBarPanelControl : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(tessary::ui::quick::StatusItemObject* statusItem MEMBER statusItem_ NOTIFY windowChanged)
    Q_PROPERTY(QQuickItem* content READ content WRITE setContent NOTIFY windowChanged)
    Q_PROPERTY(bool isShown READ isShown NOTIFY shownChanged)

public:
    explicit MenuBarPanelControl(QObject* parent = nullptr);
    ~MenuBarPanelControl() override;

    QQuickWindow* window() const { return window_; }
    void setWindow(QQuickWindow* window);
    QQuickItem* content() const { return content_; }
    void setContent(QQuickItem* content);
    bool isShown() const;

    Q_INVOKABLE void show();
    Q_INVOKABLE void hide();
    Q_INVOKABLE void dismiss();

signals:
    void windowChanged();
    void shownChanged();
    /// After each hiding.
    void closed();

private:
    MenuBarPanel* panel();
    void contentResized();

    QPointer<QQuickWindow> window_;
    QPointer<StatusItemObject> statusItem_;
    QPointer<QQuickItem> content_;
    std::unique_ptr<MenuBarPanel> panel_;
    QList<QMetaObject::Connection> watches_;
};

} // namespace tessary::ui::quick
