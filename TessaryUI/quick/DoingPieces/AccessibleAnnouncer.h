#pragma once

#include "TessaryUI/DoingPieces/Announce.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>

#include <functional>
#include <memory>

QT_BEGIN_NAMESPACE
class QAccessibleEvent;
class QQmlEngine;
class QQuickWindow;
QT_END_NAMESPACE

namespace tessary::ui::quick {

/// Says announcements through Qt's accessibility layer, which has no announcement of its own: each text
/// becomes the name of a hidden, empty alert item, and an alert event is raised on it, which screen
/// readers speak. The item lies in the main window while one is open and stands alone otherwise. Install
/// it with `Announce::use` and clear that before it goes. Main thread only.
///
/// Qt hands accessibility events on only while a screen reader listens, so a test that wants to see
/// them gives its own `raise`.
class AccessibleAnnouncer : public QObject, public Announcer {
    Q_OBJECT

public:
    using Raise = std::function<void(QAccessibleEvent&)>;

    /// `raise` delivers each alert; by default Qt's accessibility layer.
    explicit AccessibleAnnouncer(QObject* parent = nullptr, Raise raise = nullptr);
    ~AccessibleAnnouncer() override;

    /// The focused window when it is a visible Qt Quick window, else the first visible one; none when no
    /// window is open.
    static QQuickWindow* mainWindow();

    bool hasMainWindow() const override;
    void post(const Announcement& announcement) override;

    /// The item the last announcement was raised on; none before the first.
    QQuickItem* speaker() const { return speaker_; }

private:
    QQuickItem* makeSpeaker();

    Raise raise_;
    std::unique_ptr<QQmlEngine> engine_;
    QPointer<QQuickItem> speaker_;
};

} // namespace tessary::ui::quick
