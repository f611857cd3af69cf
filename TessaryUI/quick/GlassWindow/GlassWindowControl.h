#pragma once

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tessary::ui::quick {

/// What a glass window decides: whether it may close, whether a key closes it, how high it is for its
/// content, and what happens once it closed. Declared inside the window it runs.
class GlassWindowControl : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(bool resizable MEMBER resizable_ NOTIFY settingsChanged)
    Q_PROPERTY(bool closesOnEscape MEMBER closesOnEscape_ NOTIFY settingsChanged)
    Q_PROPERTY(bool hosted READ hosted NOTIFY hostedChanged)

public:
    explicit GlassWindowControl(QObject* parent = nullptr);

    QQuickWindow* window() const { return window_; }
    void setWindow(QQuickWindow* window);
    bool hosted() const { return hosted_; }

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

signals:
    void windowChanged();
    void settingsChanged();
    void hostedChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool mayClose();
    void closed();

    QPointer<QQuickWindow> window_;
    bool resizable_ = false;
    bool closesOnEscape_ = false;
    bool hosted_ = false;
    bool made_ = false;
    bool passing_ = false;
    QJSValue onClose_;
    QJSValue ask_;
};

} // namespace tessary::ui::quick
