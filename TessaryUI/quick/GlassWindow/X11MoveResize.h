#pragma once

#include <QPointF>

QT_BEGIN_NAMESPACE
class QWindow;
QT_END_NAMESPACE

namespace tessary::ui::quick::X11MoveResize {

/// What became of a drag offered to the window manager.
enum class Handed {
    /// The application is not on an X server: the platform is asked instead.
    notHere,
    /// No window manager that carries such a drag runs.
    refused,
    /// The window manager carries it. It holds the pointer from then on until the button is let go, so
    /// the window hears nothing of the release: the caller ends the press in its own views.
    carried,
    /// The button was let go already, the release on its way to the window: there is nothing to carry,
    /// and a manager asked now would go on until the next click.
    over,
};

/// Asks the window manager to move or resize `window` with the pointer, whose left button is held down
/// at `globalPosition` (Qt's global coordinates), as the window manager's own title bar and frame do;
/// `direction` is the manager's number for the drag (`GlassWindow::handedDirection`).
Handed start(QWindow* window, QPointF globalPosition, int direction);

} // namespace tessary::ui::quick::X11MoveResize
