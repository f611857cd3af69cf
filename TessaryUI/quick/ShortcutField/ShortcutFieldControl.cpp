/*
 * Feeds the application's events to a ShortcutRecorder and passes what it decides on to QML. The
 * recorder calls back through the private Host side: `listen` puts up the event filter and the
 * watches, `stopListening` takes them down, and between the two `eventFilter` reports presses and
 * clicks. The connections to the field are kept in a list of their own, since they last as long as
 * the field is set, recording or not.
 */
#include "TessaryUI/quick/ShortcutField/ShortcutFieldControl.h"

#include "TessaryUI/quick/HotKeys/DesktopKeyEvents.h"
#include "TessaryUI/quick/ShortcutField/SystemBell.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariantMap>

namespace tessary::ui::quick {

QVariant shortcutValue(const std::optional<Shortcut>& shortcut)
{
    // A default QVariant would reach QML as undefined; this one arrives as null.
    if (!shortcut)
        return QVariant::fromValue(nullptr);
    return QVariantMap{{QStringLiteral("keyCode"), int(shortcut->keyCode)},
                       {QStringLiteral("modifiers"), qint64(shortcut->modifiers.rawValue())}};
}

std::optional<Shortcut> shortcutOf(const QVariant& value)
{
    // Null and undefined give an empty map, whose missing fields then fail the number conversions
    // below.
    const QVariantMap fields = value.toMap();
    const QVariant keyCode = fields.value(QStringLiteral("keyCode"));
    const QVariant modifiers = fields.value(QStringLiteral("modifiers"));
    bool keyOK = false, modifiersOK = false;
    const int key = keyCode.toInt(&keyOK);
    const qint64 raw = modifiers.toLongLong(&modifiersOK);
    // 65536 cast to 16 bits would wrap to 0, another key, so it counts as no shortcut.
    if (!keyOK || !modifiersOK || key < 0 || key > 65535)
        return std::nullopt;
    return Shortcut{static_cast<std::uint16_t>(key), Shortcut::Modifiers(raw)};
}

ShortcutFieldControl::ShortcutFieldControl(QObject* parent) : QObject(parent)
{
    // Host is a private base: the conversion is allowed here but not inside make_unique.
    Host& host = *this;
    recorder_ = std::make_unique<ShortcutRecorder>(
        host, HotKeys::shared(), [this](const std::optional<Shortcut>& keys) { emit change(shortcutValue(keys)); });
}

ShortcutFieldControl::~ShortcutFieldControl()
{
    // A field that goes while it records stops first: no other field could stop it later.
    recorder_.reset();
}

QQuickItem* ShortcutFieldControl::field() const { return field_; }

void ShortcutFieldControl::setField(QQuickItem* field)
{
    if (field_ == field)
        return;
    // Left connected, the old field would stop the new one's recording when destroyed.
    for (const auto& watch : fieldWatches_)
        disconnect(watch);
    fieldWatches_.clear();
    field_ = field;
    if (field_) {
        // A field that disappears stops recording.
        const auto stopUnlessShown = [this] {
            if (!field_ || !field_->isVisible() || !field_->window())
                recorder_->stop();
        };
        fieldWatches_ << connect(field_, &QQuickItem::visibleChanged, this, stopUnlessShown)
                      << connect(field_, &QQuickItem::windowChanged, this, stopUnlessShown)
                      << connect(field_, &QObject::destroyed, this, [this] { recorder_->stop(); });
    }
    emit fieldChanged();
}

bool ShortcutFieldControl::listen()
{
    window_ = QGuiApplication::focusWindow();
    hadWindow_ = window_ != nullptr;
    listening_ << connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            recorder_->resigned();
    });
    // activeChanged is emitted both ways; losing the front is what counts. With no window in
    // front, the application's state is watched alone.
    if (window_)
        listening_ << connect(window_, &QWindow::activeChanged, this, [this] {
            if (window_ && !window_->isActive())
                recorder_->resigned();
        });
    QCoreApplication::instance()->installEventFilter(this);
    filtering_ = true;
    return true;
}

void ShortcutFieldControl::stopListening()
{
    // The application object may already be gone at shutdown.
    if (filtering_ && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    filtering_ = false;
    for (const auto& connection : listening_)
        disconnect(connection);
    listening_.clear();
    window_ = nullptr;
}

void ShortcutFieldControl::beep() { SystemBell::ring(); }

bool ShortcutFieldControl::onField(QWindow* window, const QPointF& point) const
{
    if (!field_ || field_->window() != window)
        return false;
    // A field of 120 by 24 at (10, 40) takes points from (10, 40) to (130, 64), edges included.
    return field_->mapRectToScene(QRectF(0, 0, field_->width(), field_->height())).contains(point);
}

bool ShortcutFieldControl::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Taken here, the keys reach the field's filter as a press instead of firing a shortcut.
        event->accept();
        return true;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // `allowAny_` is read at each press, so a change counts at once, even while recording.
        recorder_->press(DesktopKeyEvents::macKeyCode(*key), DesktopKeyEvents::modifiers(key->modifiers()), allowAny_);
        return true;
    }
    case QEvent::MouseButtonPress: {
        // Seen once, by the window it happens in, before any item.
        if (!watched->isWindowType())
            return false;
        const auto* click = static_cast<QMouseEvent*>(event);
        if (click->button() != Qt::LeftButton)
            return false;
        auto* window = static_cast<QWindow*>(watched);
        // With no window in front at the start, no click counts as in the same window.
        const bool inSameWindow = hadWindow_ && window == window_;
        recorder_->click(inSameWindow, onField(window, click->scenePosition()));
        // Reported but not taken: the click still goes on to the item under it.
        return false;
    }
    default:
        return false;
    }
}

} // namespace tessary::ui::quick
