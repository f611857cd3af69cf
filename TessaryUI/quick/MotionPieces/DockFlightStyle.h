#pragma once

#include <QObject>
#include <QRectF>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tessary::ui::quick {

/// Dock flights for QML. A flight is a map { id, from, to, tag, back } (`from` and `to` rectangles in
/// the space of the view the flights are laid over).
class DockFlightStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit DockFlightStyle(QObject* parent = nullptr);

    /// A new flight with a fresh identifier.
    Q_INVOKABLE QVariantMap make(const QRectF& from, const QRectF& to, const QString& tag, bool back) const;
    /// The list with the flight appended, unless `skip` or three are in the air already.
    Q_INVOKABLE QVariantList adding(const QVariantMap& flight, const QVariantList& flights, bool skip) const;
    /// Where the picture is at progress `t`: { x, y (its frame's top-left corner), width, height, scale,
    /// opacity }.
    Q_INVOKABLE QVariantMap place(const QVariantMap& flight, double t) const;
    /// The flight's spring as { duration (milliseconds), easing }.
    Q_INVOKABLE QVariantMap animation(bool back) const;
};

} // namespace tessary::ui::quick
