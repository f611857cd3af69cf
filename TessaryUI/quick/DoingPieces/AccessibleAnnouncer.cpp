#include "TessaryUI/quick/DoingPieces/AccessibleAnnouncer.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace tessary::ui::quick {

namespace {

// Accessible names are set through QML's attached properties, which C++ cannot reach without Qt's
// private headers; a zero-sized item draws nothing yet stays in the accessibility tree.
constexpr char speakerSource[] = "import QtQuick\n"
                                 "Item {\n"
                                 "    property string said\n"
                                 "    width: 0; height: 0\n"
                                 "    Accessible.role: Accessible.AlertMessage\n"
                                 "    Accessible.name: said\n"
                                 "}\n";

} // namespace

AccessibleAnnouncer::AccessibleAnnouncer(QObject* parent, Raise raise) : QObject(parent), raise_(std::move(raise))
{
    if (!raise_)
        raise_ = [](QAccessibleEvent& event) { QAccessible::updateAccessibility(&event); };
}

AccessibleAnnouncer::~AccessibleAnnouncer()
{
    // The item's bindings live in this engine, so it goes first.
    delete speaker_.data();
}

QQuickWindow* AccessibleAnnouncer::mainWindow()
{
    auto* focused = qobject_cast<QQuickWindow*>(QGuiApplication::focusWindow());
    if (focused && focused->isVisible())
        return focused;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (auto* quick = qobject_cast<QQuickWindow*>(window); quick && quick->isVisible())
            return quick;
    return nullptr;
}

bool AccessibleAnnouncer::hasMainWindow() const { return mainWindow() != nullptr; }

QQuickItem* AccessibleAnnouncer::makeSpeaker()
{
    if (!engine_)
        engine_ = std::make_unique<QQmlEngine>();
    QQmlComponent component(engine_.get());
    component.setData(speakerSource, QUrl(QStringLiteral("qrc:/tessary/announcer.qml")));
    auto* speaker = qobject_cast<QQuickItem*>(component.create());
    if (!speaker)
        qWarning("The announcer's speaker cannot be made: %s", qPrintable(component.errorString()));
    return speaker;
}

void AccessibleAnnouncer::post(const Announcement& announcement)
{
    if (!speaker_)
        speaker_ = makeSpeaker();
    if (!speaker_)
        return;
    QQuickWindow* window = announcement.target == AnnounceTarget::mainWindow ? mainWindow() : nullptr;
    // Parented to the window's content, the item goes with the window; alone it stays with us.
    speaker_->setParent(window ? static_cast<QObject*>(window->contentItem()) : this);
    speaker_->setParentItem(window ? window->contentItem() : nullptr);
    speaker_->setProperty("said", QString::fromStdString(announcement.text));
    QAccessibleEvent event(speaker_.data(), QAccessible::Alert);
    raise_(event);
}

} // namespace tessary::ui::quick
