#pragma once

#include "Uninstall/quick/Executor/FieldWatch.h"
#include "Uninstall/quick/ResultScreen/ResultRowsModel.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace uninstall {
class UninstallModel;
}

namespace uninstall::quick {

/// What the result screen of the shown area binds to, read from the model once per loop turn.
class ResultScreenModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main window's model makes the result screen's.")
    /// The shown area has a result.
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    /// Changes when a put back's result replaces a move's, or another run's result comes.
    Q_PROPERTY(QString identity READ identity NOTIFY identityChanged)
    Q_PROPERTY(bool isPutBack READ isPutBack NOTIFY changed)
    Q_PROPERTY(double value READ value NOTIFY changed)
    /// Something went to the Trash or came back.
    Q_PROPERTY(bool moved READ moved NOTIFY changed)
    Q_PROPERTY(QString line READ line NOTIFY changed)
    /// What did not move, "name: reason" a row, made as the card shows them.
    Q_PROPERTY(uninstall::quick::ResultRowsModel* skippedRows READ skippedRows CONSTANT)
    Q_PROPERTY(bool offersPutBack READ offersPutBack NOTIFY changed)
    /// Empty when there is no list of what stayed.
    Q_PROPERTY(QString stayedTitle READ stayedTitle NOTIFY changed)
    /// "name: reason" per stayed item, made as the section shows them.
    Q_PROPERTY(uninstall::quick::ResultRowsModel* stayedRows READ stayedRows CONSTANT)
    Q_PROPERTY(bool showsTryAgain READ showsTryAgain NOTIFY changed)
    Q_PROPERTY(bool showsPrivacy READ showsPrivacy NOTIFY changed)
    Q_PROPERTY(QString doneTitle READ doneTitle CONSTANT)
    Q_PROPERTY(QString tryAgainTitle READ tryAgainTitle CONSTANT)
    Q_PROPERTY(QString showInLogTitle READ showInLogTitle CONSTANT)
    Q_PROPERTY(QString privacyLine READ privacyLine CONSTANT)
    Q_PROPERTY(QString privacyTitle READ privacyTitle CONSTANT)

public:
    explicit ResultScreenModel(std::shared_ptr<UninstallModel> model, QObject* parent = nullptr);

    bool shown() const { return shown_; }
    QString identity() const { return identity_; }
    bool isPutBack() const { return isPutBack_; }
    double value() const { return value_; }
    bool moved() const { return moved_; }
    QString line() const { return line_; }
    ResultRowsModel* skippedRows() const { return skippedRows_; }
    bool offersPutBack() const { return offersPutBack_; }
    QString stayedTitle() const { return stayedTitle_; }
    ResultRowsModel* stayedRows() const { return stayedRows_; }
    bool showsTryAgain() const { return showsTryAgain_; }
    bool showsPrivacy() const { return showsPrivacy_; }
    QString doneTitle() const;
    QString tryAgainTitle() const;
    QString showInLogTitle() const;
    QString privacyLine() const;
    QString privacyTitle() const;

    /// The counter's text for a value on its way.
    Q_INVOKABLE QString counterText(double value) const;
    /// Puts the shown run back, while the screen offers it.
    Q_INVOKABLE void putBack();
    /// Done: leaves the screen.
    Q_INVOKABLE void done();
    Q_INVOKABLE void tryAgain();
    Q_INVOKABLE void showInLog();
    /// Opens the privacy settings through the model's system calls.
    Q_INVOKABLE void openPrivacy();

    void refresh();

signals:
    void changed();
    void identityChanged();

private:
    std::shared_ptr<UninstallModel> model_;
    ResultRowsModel* skippedRows_;
    ResultRowsModel* stayedRows_;
    FieldWatch watch_;
    bool shown_ = false;
    QString identity_;
    bool isPutBack_ = false;
    double value_ = 0;
    bool moved_ = false;
    QString line_;
    bool offersPutBack_ = false;
    QString stayedTitle_;
    bool showsTryAgain_ = false;
    bool showsPrivacy_ = false;
};

} // namespace uninstall::quick
