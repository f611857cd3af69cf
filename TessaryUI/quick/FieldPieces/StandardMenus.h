#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

QT_BEGIN_NAMESPACE
class QJSEngine;
class QQmlEngine;
QT_END_NAMESPACE

namespace tessary::ui::quick {

/// The Find request, "tessary.find": what Edit > Find posts with the window it applies to, the key
/// window or none. One object for the whole process; the find fields listen to it. In QML it is the
/// singleton `FindRequest`, so a menu written in QML posts with `FindRequest.post(window)`.
class FindRequest : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    /// A menu bar with Find lives: the key is the menu's, and a find field binds none of its own (one key
    /// bound twice in a window fires neither).
    Q_PROPERTY(bool answeredByMenu READ answeredByMenu NOTIFY answeredByMenuChanged)

public:
    static constexpr const char* name = "tessary.find";

    /// The one request of the process.
    static FindRequest& shared();
    static FindRequest* create(QQmlEngine*, QJSEngine*);

    /// Posts a request for `window`, or for none. Anything that is not a window is no request at all.
    Q_INVOKABLE void post(QObject* window);

    bool answeredByMenu() const { return menus_ > 0; }
    /// A menu bar with Find comes (`true`) or goes.
    void holdMenu(bool comes);

signals:
    void requested(QWindow* window);
    void answeredByMenuChanged();

private:
    FindRequest() = default;
    int menus_ = 0;
};

/// The standard menus' requests; only Find is posted in this application.
namespace StandardMenus {
inline FindRequest& findRequest() { return FindRequest::shared(); }
} // namespace StandardMenus

/// Tells a view which window it lives in, and calls `found` when a Find request names that very window.
/// It holds the window weakly, learns of every move of its item into, out of or between windows, and
/// never takes a click: it is no item.
class WindowReader : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(QQuickWindow* window READ window NOTIFY windowChanged)

public:
    explicit WindowReader(QObject* parent = nullptr);

    QQuickItem* item() const { return item_; }
    void setItem(QQuickItem* item);
    /// None until the item is placed in a window, and again once it leaves it.
    QQuickWindow* window() const { return window_; }

signals:
    void itemChanged();
    void windowChanged();
    /// A Find request named the item's window.
    void found();

private:
    void read(QQuickWindow* window);
    void request(QWindow* window);

    QPointer<QQuickItem> item_;
    QPointer<QQuickWindow> window_;
    QMetaObject::Connection moves_;
};

} // namespace tessary::ui::quick
