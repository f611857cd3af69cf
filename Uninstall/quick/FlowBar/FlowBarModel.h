#pragma once

#include "Uninstall/quick/Executor/FieldWatch.h"
#include "Uninstall/quick/FlowBar/FlowBusyData.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace uninstall {
class UninstallModel;
}

namespace uninstall::quick {

/// What the flow bar under the shown area binds to, read from the model once per loop turn.
class FlowBarModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main window's model makes the flow bar's.")
    /// The area has a bar: it shows no result screen.
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString line READ line NOTIFY changed)
    Q_PROPERTY(QString action READ action NOTIFY changed)
    Q_PROPERTY(bool actionEnabled READ actionEnabled NOTIFY changed)
    Q_PROPERTY(bool returnKey READ returnKey NOTIFY changed)
    Q_PROPERTY(uninstall::quick::FlowBusyData busy READ busy NOTIFY changed)

public:
    explicit FlowBarModel(std::shared_ptr<UninstallModel> model, QObject* parent = nullptr);

    bool shown() const { return shown_; }
    QString line() const { return line_; }
    QString action() const { return action_; }
    bool actionEnabled() const { return actionEnabled_; }
    bool returnKey() const { return returnKey_; }
    FlowBusyData busy() const { return busy_; }

    /// The main button, as the bar stands now; nothing while it is disabled.
    Q_INVOKABLE void run();
    /// The busy line's Stop.
    Q_INVOKABLE void stop();

    void refresh();

signals:
    void changed();

private:
    std::shared_ptr<UninstallModel> model_;
    FieldWatch watch_;
    bool shown_ = true;
    QString line_;
    QString action_;
    bool actionEnabled_ = false;
    bool returnKey_ = false;
    FlowBusyData busy_;
};

} // namespace uninstall::quick
