#include "TessaryUI/quick/GlassWindow/GlassWindowControl.h"

#include "TessaryUI/quick/GlassWindow/X11MoveResize.h"
#include "TessaryUI/quick/Glue/ScreenCoordinates.h"

#include "TessaryKit/text/Copy.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

#include <cmath>

namespace tessary::ui::quick {

GlassWindowControl::GlassWindowControl(QObject* parent) : QObject(parent)
{
    // Whether it resizes decides whether a refused resize costs it its own frame.
    connect(this, &GlassWindowControl::settingsChanged, this, [this] {
        frame();
        emit framingChanged();
    });
}

QString GlassWindowControl::closeLabel() { return QString::fromStdString(Copy::Menus::close()); }

QString GlassWindowControl::minimiseLabel() { return QString::fromStdString(Copy::Menus::minimize()); }

void GlassWindowControl::setWindow(QQuickWindow* window)
{
    if (window_ == window)
        return;
    if (window_)
        window_->removeEventFilter(this);
    window_ = window;
    if (window_) {
        window_->installEventFilter(this);
        frame();
    }
    emit windowChanged();
}

void GlassWindowControl::show(const QString& title, qreal width, qreal height, const QJSValue& onClose,
                              const QJSValue& ask)
{
    if (!window_)
        return;
    if (onClose.isCallable())
        onClose_ = onClose;
    if (ask.isCallable())
        ask_ = ask;
    if (!made_) {
        made_ = true;
        const QSize size(qRound(std::isfinite(width) ? width : 0), qRound(std::isfinite(height) ? height : 0));
        window_->resize(size.expandedTo(QSize(1, 1)));
        if (const QScreen* screen = window_->screen()) {
            QRect frame(QPoint(), window_->size());
            frame.moveCenter(screen->availableGeometry().center());
            window_->setPosition(frame.topLeft());
        }
    }
    window_->setTitle(title);
    if (!hosted_) {
        hosted_ = true;
        emit hostedChanged();
    }
    window_->show();
    window_->raise();
    window_->requestActivate();
}

void GlassWindowControl::close()
{
    if (!window_)
        return;
    passing_ = true;
    window_->close();
    passing_ = false;
}

bool GlassWindowControl::escapeCloses(int key, int modifiers) const
{
    const auto held = Qt::KeyboardModifiers(modifiers);
    // Caps Lock is no modifier of Qt's, so it cannot stand in the way.
    return GlassWindow::escapeCloses(closesOnEscape_, key == Qt::Key_Escape,
                                     {.shift = held.testFlag(Qt::ShiftModifier),
                                      .control = held.testFlag(Qt::ControlModifier),
                                      .option = held.testFlag(Qt::AltModifier),
                                      .command = held.testFlag(Qt::MetaModifier),
                                      .keypad = held.testFlag(Qt::KeypadModifier)});
}

void GlassWindowControl::fit(qreal height)
{
    if (!window_)
        return;
    const QScreen* screen = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
    std::optional<tessary::Rect> visible;
    if (screen)
        visible = macRect(screen->availableGeometry());
    const auto fitted = GlassWindow::fittedFrame(resizable_, macRect(window_->geometry()), height, visible);
    if (fitted)
        window_->setGeometry(qtRect(*fitted).toRect());
}

void GlassWindowControl::frame()
{
    if (!window_)
        return;
    const Qt::WindowFlags flags = window_->flags();
    const Qt::WindowFlags framed =
        framing().frameless ? flags | Qt::FramelessWindowHint : flags & ~Qt::WindowFlags(Qt::FramelessWindowHint);
    if (framed != flags)
        window_->setFlags(framed);
}

void GlassWindowControl::startMove(QPointF pressedAt)
{
    // The press that began a resize is heard here too, once the window has its new size; and a drag
    // the window heard no press for is left alone: after a drag the manager carried, the platform may
    // still count the button as held until the next click.
    if (!window_ || !pressed_ || pressedAt == resizedFrom_ || answers_.moveRefused)
        return;
    if (handOver(GlassWindow::handedDirection({}), [this] { return window_->startSystemMove(); }))
        return;
    answers_.moveRefused = true;
    frame();
    emit framingChanged();
}

bool GlassWindowControl::handOver(int direction, const std::function<bool()>& platform)
{
    // On an X server the request goes to the window manager from here: Qt's own waits for a release of
    // the button that the manager takes, and until it hears one it swallows the window's next press.
    const QPointF pointer = QCursor::pos(window_->screen());
    const X11MoveResize::Handed handed = X11MoveResize::start(window_, pointer, direction);
    if (handed == X11MoveResize::Handed::notHere)
        return platform();
    if (handed != X11MoveResize::Handed::carried)
        return handed == X11MoveResize::Handed::over;
    // The manager holds the pointer until the button is let go, and the window hears nothing of it: the
    // press ends here for the window's views, once the event that started the drag is through.
    pressed_ = false;
    QCoreApplication::postEvent(window_,
                                new QMouseEvent(QEvent::MouseButtonRelease, window_->mapFromGlobal(pointer), pointer,
                                                Qt::LeftButton, Qt::NoButton, QGuiApplication::keyboardModifiers()));
    return true;
}

GlassWindow::Edges GlassWindowControl::edgesAt(QPointF point) const
{
    if (!window_)
        return {};
    return GlassWindow::resizeEdges(framing().resizesByEdges, {double(window_->width()), double(window_->height())},
                                    {point.x(), point.y()});
}

bool GlassWindowControl::startResize(QPointF point)
{
    const GlassWindow::Edges edges = edgesAt(point);
    if (!edges.any())
        return false;
    resizedFrom_ = point;
    Qt::Edges pulled;
    pulled.setFlag(Qt::LeftEdge, edges.left);
    pulled.setFlag(Qt::TopEdge, edges.top);
    pulled.setFlag(Qt::RightEdge, edges.right);
    pulled.setFlag(Qt::BottomEdge, edges.bottom);
    if (!handOver(GlassWindow::handedDirection(edges), [&] { return window_->startSystemResize(pulled); }) &&
        !answers_.resizeRefused) {
        answers_.resizeRefused = true;
        frame();
        emit framingChanged();
    }
    return true;
}

bool GlassWindowControl::contains(QPointF point) const { return edgesAt(point).any(); }

int GlassWindowControl::cursorAt(QPointF point) const
{
    const GlassWindow::Edges edges = edgesAt(point);
    const bool across = edges.left || edges.right;
    const bool along = edges.top || edges.bottom;
    if (across && along)
        return (edges.left == edges.top) ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    if (across)
        return Qt::SizeHorCursor;
    if (along)
        return Qt::SizeVerCursor;
    return Qt::ArrowCursor;
}

void GlassWindowControl::minimise()
{
    if (window_)
        window_->showMinimized();
}

bool GlassWindowControl::mayClose()
{
    if (passing_ || !ask_.isCallable())
        return true;
    return ask_.call().toBool();
}

bool GlassWindowControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && event->type() == QEvent::MouseButtonPress)
        pressed_ = true;
    if (watched == window_ && event->type() == QEvent::MouseButtonRelease)
        pressed_ = false;
    if (watched == window_ && event->type() == QEvent::Close) {
        if (!mayClose()) {
            event->ignore();
            return true;
        }
        if (window_->isVisible())
            closed();
    }
    return QObject::eventFilter(watched, event);
}

void GlassWindowControl::closed()
{
    // The content goes with the closing; the window stays for the next show, with its frame.
    if (hosted_) {
        hosted_ = false;
        emit hostedChanged();
    }
    QJSValue onClose = onClose_;
    onClose_ = QJSValue();
    if (onClose.isCallable())
        onClose.call();
}

} // namespace tessary::ui::quick
