#pragma once

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

#include "TessaryUI/GlassWindow/GlassWindow.h"

#include <QPointF>
#include <QString>

#include <functional>
#include <optional>

namespace tessary::ui::quick {

/// What a glass window decides: whether it may close, whether a key closes it, how high it is for its
/// content, what happens once it closed, and how it is framed: without the window manager's frame, moved
/// and resized by drags that the platform carries, until the platform refuses one. Declared inside the
/// window it runs; as a containment mask it holds the presses that resize the window.
class GlassWindowControl : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(bool resizable MEMBER resizable_ NOTIFY settingsChanged)
    Q_PROPERTY(bool closesOnEscape MEMBER closesOnEscape_ NOTIFY settingsChanged)
    Q_PROPERTY(bool hosted READ hosted NOTIFY hostedChanged)
    Q_PROPERTY(bool frameless READ frameless NOTIFY framingChanged)
    Q_PROPERTY(bool ownControls READ ownControls NOTIFY framingChanged)
    Q_PROPERTY(bool resizesByEdges READ resizesByEdges NOTIFY framingChanged)
    Q_PROPERTY(qreal controlInset READ controlInset CONSTANT)
    Q_PROPERTY(qreal controlSpacing READ controlSpacing CONSTANT)
    Q_PROPERTY(QString closeLabel READ closeLabel CONSTANT)
    Q_PROPERTY(QString minimiseLabel READ minimiseLabel CONSTANT)

public:
    explicit GlassWindowControl(QObject* parent = nullptr);

    QQuickWindow* window() const { return window_; }
    void setWindow(QQuickWindow* window);
    bool hosted() const { return hosted_; }
    bool frameless() const { return framing().frameless; }
    bool ownControls() const { return framing().ownControls; }
    bool resizesByEdges() const { return framing().resizesByEdges; }
    static qreal controlInset() { return GlassWindow::TitleStrip::controlInset; }
    static qreal controlSpacing() { return GlassWindow::TitleStrip::controlSpacing; }
    static QString closeLabel();
    static QString minimiseLabel();

    /// Shows the window with `title`, hosting its content unless it holds it already. `width` and `height`
    /// size it only the first time, when it is also centred on its screen; a callable `onClose` and `ask`
    /// replace the ones given before.
    Q_INVOKABLE void show(const QString& title, qreal width, qreal height, const QJSValue& onClose,
                          const QJSValue& ask);
    /// Closes the window without asking.
    Q_INVOKABLE void close();
    /// Whether the key `key` held with `modifiers` closes the window.
    Q_INVOKABLE bool escapeCloses(int key, int modifiers) const;
    /// Fits the window's height to content `height` points high.
    Q_INVOKABLE void fit(qreal height);
    /// Asks the platform to move the window with the pointer held down on its background since a press
    /// at `pressedAt` of the window, unless that press resized it: the drag that follows a resize is the
    /// platform's own.
    Q_INVOKABLE void startMove(QPointF pressedAt);
    /// Asks the platform to resize the window from the edges a press at `point` of the window pulls;
    /// whether the point pulls any.
    Q_INVOKABLE bool startResize(QPointF point);
    /// Whether a press at `point` of the window would resize it.
    Q_INVOKABLE bool contains(QPointF point) const;
    /// The pointer's shape over `point` of the window: a resizing arrow over an edge, else the arrow.
    Q_INVOKABLE int cursorAt(QPointF point) const;
    Q_INVOKABLE void minimise();

signals:
    void windowChanged();
    void settingsChanged();
    void hostedChanged();
    void framingChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool mayClose();
    void closed();
    GlassWindow::Framing framing() const { return GlassWindow::framing(resizable_, answers_); }
    GlassWindow::Edges edgesAt(QPointF point) const;
    void frame();
    /// Hands a drag of the pointer the other way `direction` (`GlassWindow::handedDirection`) to whatever
    /// carries it: the window manager on an X server, else the platform (`platform`); whether it took it.
    bool handOver(int direction, const std::function<bool()>& platform);

    QPointer<QQuickWindow> window_;
    bool resizable_ = false;
    bool closesOnEscape_ = false;
    bool hosted_ = false;
    bool made_ = false;
    bool passing_ = false;
    /// Whether the window heard a press of a mouse button and no release since.
    bool pressed_ = false;
    GlassWindow::PlatformAnswers answers_;
    std::optional<QPointF> resizedFrom_;
    QJSValue onClose_;
    QJSValue ask_;
};

} // namespace tessary::ui::quick
