#pragma once

#include "TessaryUI/SettingsTabs/UpdatesState.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tessary::ui::quick {

/// The Updates row's state as views hold it (`UpdatesState` in QML): set from QML property by property,
/// or from C++ as a whole with its check. A check asked for runs the C++ check when one is set and
/// is announced by `checkRequested` in any case. Main thread only.
class UpdatesStateObject : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(UpdatesState)
    Q_PROPERTY(bool configured READ configured WRITE setConfigured NOTIFY changed)
    Q_PROPERTY(bool canCheck READ canCheck WRITE setCanCheck NOTIFY changed)
    /// The row's second line for `configured`.
    Q_PROPERTY(QString detail READ detail NOTIFY changed)

public:
    explicit UpdatesStateObject(QObject* parent = nullptr);

    bool configured() const { return state_.configured; }
    void setConfigured(bool configured);
    bool canCheck() const { return state_.canCheck; }
    void setCanCheck(bool canCheck);
    QString detail() const;

    /// Takes the application's state, its check included.
    void set(UpdatesState state);

    /// The user asked for a check.
    Q_INVOKABLE void check();

signals:
    void changed();
    void checkRequested();

private:
    UpdatesState state_;
};

} // namespace tessary::ui::quick
