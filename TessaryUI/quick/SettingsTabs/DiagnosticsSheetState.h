#pragma once

#include "TessaryUI/SettingsTabs/CopyMark.h"
#include "TessaryUI/quick/LoopLayerView/TimerScheduler.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tessary::ui::quick {

/// The diagnostics sheet for its view: its texts, Copy onto the pasteboard of the view's system calls
/// with the mark that follows it, and the mail to support through the desktop's composer. The mark's
/// timers belong to the state and end with it. Main thread only.
class DiagnosticsSheetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    /// The report, fixed while the sheet is open.
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool copied READ copied NOTIFY copiedChanged)
    Q_PROPERTY(QString copySymbol READ copySymbol NOTIFY copiedChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString lead READ lead CONSTANT)
    Q_PROPERTY(QString copyText READ copyText CONSTANT)
    Q_PROPERTY(QString cancelText READ cancelText CONSTANT)
    Q_PROPERTY(QString openInMailText READ openInMailText CONSTANT)

public:
    explicit DiagnosticsSheetState(QObject* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    bool copied() const { return mark_.shows(); }
    QString copySymbol() const { return QString::fromLatin1(mark_.symbol()); }
    static QString title();
    static QString lead();
    static QString copyText();
    static QString cancelText();
    static QString openInMailText();

    /// Puts the report on the pasteboard in place of what was there.
    Q_INVOKABLE void copy();
    /// Opens a mail to the support address of the current application with the report as its body;
    /// nothing without a mail composer.
    Q_INVOKABLE void email() const;

signals:
    void textChanged();
    void copiedChanged();

private:
    QString text_;
    // Before the mark, which cancels its timers on it when it goes.
    TimerScheduler scheduler_;
    CopyMark mark_;
};

} // namespace tessary::ui::quick
