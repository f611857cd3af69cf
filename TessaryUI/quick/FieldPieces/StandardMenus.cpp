/*
 * Carries a Find request from a menu to the view in the window it names. `post` emits `requested`
 * on the one shared object, every `WindowReader` hears it, and each compares the named window with
 * its own before it emits `found`.
 */
#include "TessaryUI/quick/FieldPieces/StandardMenus.h"

#include "TessaryUI/FieldPieces/FindField.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace tessary::ui::quick {

FindRequest& FindRequest::shared()
{
    // Created at the first call and never deleted, so no destructor runs at exit while readers may
    // still be connected.
    static FindRequest* const request = new FindRequest;
    return *request;
}

FindRequest* FindRequest::create(QQmlEngine*, QJSEngine*)
{
    FindRequest* request = &shared();
    // The engine must not delete the process's one request when it goes.
    QJSEngine::setObjectOwnership(request, QJSEngine::CppOwnership);
    return request;
}

void FindRequest::post(QObject* window)
{
    // Null passes as a request for no window; the check also makes the cast below valid.
    if (window && !window->isWindowType())
        return;
    emit requested(static_cast<QWindow*>(window));
}

void FindRequest::holdMenu(bool comes)
{
    // Menu bars are counted, so going from one to two or back signals nothing; only the first to
    // come and the last to go do.
    const bool before = answeredByMenu();
    menus_ += comes ? 1 : -1;
    if (answeredByMenu() != before)
        emit answeredByMenuChanged();
}

WindowReader::WindowReader(QObject* parent) : QObject(parent)
{
    connect(&FindRequest::shared(), &FindRequest::requested, this, &WindowReader::request);
}

void WindowReader::setItem(QQuickItem* item)
{
    if (item_ == item)
        return;
    // Without this, a former item's moves would still overwrite `window_`.
    disconnect(moves_);
    item_ = item;
    if (item)
        moves_ = connect(item, &QQuickItem::windowChanged, this, &WindowReader::read);
    read(item ? item->window() : nullptr);
    emit itemChanged();
}

void WindowReader::read(QQuickWindow* window)
{
    if (window_ == window)
        return;
    window_ = window;
    emit windowChanged();
}

void WindowReader::request(QWindow* window)
{
    if (FindField::findFocuses<QWindow>(window, window_.data()))
        emit found();
}

} // namespace tessary::ui::quick
