#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace tessary::ui::quick {

/// The tabs of a settings window for views (`SettingsTab` in QML, one for the whole engine): their raw
/// values in order, the settings key that keeps the selected one, and each tab's label and symbol.
class SettingsTabObject : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(SettingsTab)
    QML_SINGLETON
    /// "general", "about".
    Q_PROPERTY(QStringList all READ all CONSTANT)
    /// "settings.tab".
    Q_PROPERTY(QString storageKey READ storageKey CONSTANT)

public:
    explicit SettingsTabObject(QObject* parent = nullptr);

    static QStringList all();
    static QString storageKey();

    /// The tab of a stored raw value; empty for a text that names none.
    Q_INVOKABLE static QString fromRaw(const QString& raw);
    /// "General"; empty for no tab.
    Q_INVOKABLE static QString label(const QString& tab);
    /// "gearshape"; empty for no tab.
    Q_INVOKABLE static QString symbol(const QString& tab);
};

} // namespace tessary::ui::quick
