#pragma once

#include "TessaryUI/ShortcutField/ShortcutRecorder.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

QT_BEGIN_NAMESPACE
class QQuickItem;
class QWindow;
QT_END_NAMESPACE

namespace tessary::ui::quick {

/// The listening half of a shortcut field for its QML file: declared inside the field, with the field as
/// `field`. While it records it takes every key press of the application through an event filter, and
/// stops on a click outside the field, when the application or the window in front goes to the
/// background, when another field starts, and when the field is hidden or goes. A shortcut travels as
/// `{ keyCode, modifiers }` (the Mac's key code and `Shortcut::Modifiers`' bits), or null for none.
class ShortcutFieldControl : public QObject, private ShortcutRecorder::Host {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* field READ field WRITE setField NOTIFY fieldChanged)
    /// Keys without Control, Option or Command make a shortcut too.
    Q_PROPERTY(bool allowAny MEMBER allowAny_ NOTIFY allowAnyChanged)
    Q_PROPERTY(bool recording READ recording NOTIFY recordingChanged)
    Q_PROPERTY(bool refused READ refused NOTIFY recordingChanged)

public:
    explicit ShortcutFieldControl(QObject* parent = nullptr);
    ~ShortcutFieldControl() override;

    QQuickItem* field() const;
    void setField(QQuickItem* field);
    bool recording() const { return recorder_->recording(); }
    bool refused() const { return recorder_->refused(); }

    /// A click on the field: stops when recording, else starts.
    Q_INVOKABLE void toggle() { recorder_->toggle(); }
    Q_INVOKABLE void stop() { recorder_->stop(); }
    /// The clear button: `change(null)`, recording left as it is.
    Q_INVOKABLE void clear() { recorder_->clear(); }

signals:
    void fieldChanged();
    void allowAnyChanged();
    /// `recording` or `refused` took a new value.
    void recordingChanged();
    /// The user set a shortcut, or cleared it (null).
    void change(const QVariant& shortcut);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool listen() override;
    void stopListening() override;
    void beep() override;
    void stateChanged() override { emit recordingChanged(); }

    bool onField(QWindow* window, const QPointF& point) const;

    std::unique_ptr<ShortcutRecorder> recorder_;
    QPointer<QQuickItem> field_;
    QList<QMetaObject::Connection> fieldWatches_;
    bool allowAny_ = false;
    /// The window in front when recording started; it may be none.
    QPointer<QWindow> window_;
    bool hadWindow_ = false;
    QList<QMetaObject::Connection> listening_;
    bool filtering_ = false;
};

/// A shortcut as QML holds it: `{ keyCode, modifiers }`, or null for none.
QVariant shortcutValue(const std::optional<Shortcut>& shortcut);
/// The shortcut of such a value; nothing for null, undefined or anything else.
std::optional<Shortcut> shortcutOf(const QVariant& value);

} // namespace tessary::ui::quick
