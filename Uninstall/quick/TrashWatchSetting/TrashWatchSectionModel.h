#pragma once

#include "Uninstall/views/TrashWatchSetting/TrashWatchSection.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace uninstall::quick {

/// What the Trash watch section of the settings binds to: the rule's switch, caption and last error,
/// and the one call a turn of the switch makes. Full Disk Access is asked anew at each `refresh`,
/// which the settings window calls whenever it shows. Main thread only.
class TrashWatchSectionModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The settings window makes the section over the desktop's login items.")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString toggleLabel READ toggleLabel CONSTANT)
    Q_PROPERTY(bool on READ on NOTIFY changed)
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
    Q_PROPERTY(QString caption READ caption NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)

public:
    explicit TrashWatchSectionModel(views::TrashWatchSection::Calls calls, QObject* parent = nullptr);

    QString title() const;
    QString toggleLabel() const;
    bool on() const { return section_.on(); }
    bool enabled() const { return enabled_; }
    QString caption() const { return caption_; }
    /// Empty when the last change succeeded.
    QString error() const;

    /// The user turned the switch.
    Q_INVOKABLE void setOn(bool wished);
    /// Asks for Full Disk Access again.
    Q_INVOKABLE void refresh();

signals:
    void changed();

private:
    views::TrashWatchSection section_;
    bool enabled_ = false;
    QString caption_;
};

} // namespace uninstall::quick
