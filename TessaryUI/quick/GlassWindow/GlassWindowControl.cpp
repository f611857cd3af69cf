#include "TessaryUI/quick/GlassWindow/GlassWindowControl.h"

#include "TessaryUI/GlassWindow/GlassWindow.h"
#include "TessaryUI/quick/Glue/ScreenCoordinates.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace tessary::ui::quick {

GlassWindowControl::GlassWindowControl(QObject* parent) : QObject(parent) {}

void GlassWindowControl::setWindow(QQuickWindow* window)
{
    if (window_ == window)
        return;
    if (window_)
        window_->removeEventFilter(this);
    window_ = window;
    if (window_)
        window_->installEventFilter(this);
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

bool GlassWindowControl::mayClose()
{
    if (passing_ || !ask_.isCallable())
        return true;
    return ask_.call().toBool();
}

bool GlassWindowControl::eventFilter(QObject* watched, QEvent* event)
{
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
