/*
 * Exposes two sets of resolved colours to QML as constant, read-only properties, foreground inks
 * in one type and surfaces in the other. Instances come from the static `of` functions, since the
 * constructors are private and QML_ANONYMOUS keeps QML from creating the types by name. The
 * colours within an instance stay fixed, so a change of appearance has to be followed by switching
 * to the other instance.
 */
#pragma once

#include "TessaryUI/Tokens/Color.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tessary::ui::quick {

/// The foreground tokens resolved for one appearance; one shared instance per appearance.
class InkColors : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QColor primary MEMBER primary_ CONSTANT)
    Q_PROPERTY(QColor secondary MEMBER secondary_ CONSTANT)
    Q_PROPERTY(QColor tertiary MEMBER tertiary_ CONSTANT)
    Q_PROPERTY(QColor onAccent MEMBER onAccent_ CONSTANT)
    Q_PROPERTY(QColor danger MEMBER danger_ CONSTANT)
public:
    // Callers borrow the pointer and must not delete it; equal schemes give the same address.
    static InkColors* of(ColorScheme scheme);

private:
    explicit InkColors(ColorScheme scheme);

    // Set in the constructor's initialiser list, which follows this order.
    QColor primary_, secondary_, tertiary_, onAccent_, danger_;
};

/// The background, stroke, control and shadow tokens resolved for one appearance.
class SurfaceColors : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QColor card MEMBER card_ CONSTANT)
    Q_PROPERTY(QColor cardStroke MEMBER cardStroke_ CONSTANT)
    Q_PROPERTY(QColor hairline MEMBER hairline_ CONSTANT)
    Q_PROPERTY(QColor sheen MEMBER sheen_ CONSTANT)
    Q_PROPERTY(QColor control MEMBER control_ CONSTANT)
    Q_PROPERTY(QColor controlStrong MEMBER controlStrong_ CONSTANT)
    Q_PROPERTY(QColor controlStroke MEMBER controlStroke_ CONSTANT)
    Q_PROPERTY(QColor windowTop MEMBER windowTop_ CONSTANT)
    Q_PROPERTY(QColor windowBottom MEMBER windowBottom_ CONSTANT)
    Q_PROPERTY(QColor shadow MEMBER shadow_ CONSTANT)
public:
    static SurfaceColors* of(ColorScheme scheme);

private:
    explicit SurfaceColors(ColorScheme scheme);

    QColor card_, cardStroke_, hairline_, sheen_, control_, controlStrong_, controlStroke_, windowTop_, windowBottom_,
        shadow_;
};

} // namespace tessary::ui::quick
