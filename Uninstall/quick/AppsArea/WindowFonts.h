#pragma once

#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace uninstall::quick {

/// The kit's font tokens the window's panes draw their own texts in.
class WindowFonts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QFont roundedSmall READ roundedSmall CONSTANT)
    Q_PROPERTY(QFont captionText READ captionText CONSTANT)
    Q_PROPERTY(QFont cardTitle READ cardTitle CONSTANT)
    Q_PROPERTY(QFont buttonLabel READ buttonLabel CONSTANT)
    /// The badge's: 11 points, semibold.
    Q_PROPERTY(QFont badge READ badge CONSTANT)
    /// A file's text as the preview shows it: 11 points, monospaced.
    Q_PROPERTY(QFont monospacedSmall READ monospacedSmall CONSTANT)

public:
    using QObject::QObject;

    QFont roundedSmall() const;
    QFont captionText() const;
    QFont cardTitle() const;
    QFont buttonLabel() const;
    QFont badge() const;
    QFont monospacedSmall() const;
};

} // namespace uninstall::quick
