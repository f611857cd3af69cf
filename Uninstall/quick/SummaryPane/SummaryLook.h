#pragma once

#include <QFont>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace uninstall::quick {

/// The measures and fonts of the summary's pieces that other panes share too: the note line and the
/// disclosure button.
class SummaryLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(qreal noteSymbolPoints READ noteSymbolPoints CONSTANT)
    Q_PROPERTY(qreal noteSpacing READ noteSpacing CONSTANT)
    Q_PROPERTY(qreal noteGap READ noteGap CONSTANT)
    Q_PROPERTY(qreal noteHorizontalPadding READ noteHorizontalPadding CONSTANT)
    Q_PROPERTY(qreal noteVerticalPadding READ noteVerticalPadding CONSTANT)
    Q_PROPERTY(qreal noteCornerRadius READ noteCornerRadius CONSTANT)
    Q_PROPERTY(qreal noteFillOpacity READ noteFillOpacity CONSTANT)
    Q_PROPERTY(QFont bodyText READ bodyText CONSTANT)
    Q_PROPERTY(QFont bodySemibold READ bodySemibold CONSTANT)
    Q_PROPERTY(QFont bodyMedium READ bodyMedium CONSTANT)
    Q_PROPERTY(QFont bigNumber READ bigNumber CONSTANT)
    /// 20 points, bold, rounded: an app's name over its facts.
    Q_PROPERTY(QFont appTitle READ appTitle CONSTANT)

public:
    using QObject::QObject;

    qreal noteSymbolPoints() const;
    qreal noteSpacing() const;
    qreal noteGap() const;
    qreal noteHorizontalPadding() const;
    qreal noteVerticalPadding() const;
    qreal noteCornerRadius() const;
    qreal noteFillOpacity() const;
    QFont bodyText() const;
    QFont bodySemibold() const;
    QFont bodyMedium() const;
    QFont bigNumber() const;
    QFont appTitle() const;

    /// The chevron's turn and the spoken value of a disclosure, open or not.
    Q_INVOKABLE qreal chevronTurn(bool open) const;
    Q_INVOKABLE QString disclosureValue(bool open) const;
};

} // namespace uninstall::quick
