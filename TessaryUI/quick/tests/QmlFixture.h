#pragma once

#include <QByteArray>
#include <QObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QString>

#include <memory>

/// Makes objects from QML text with the kit's modules imported.
class QmlFixture {
public:
    QmlFixture();

    /// The object the text describes, or nothing with the errors in `errors`.
    std::unique_ptr<QObject> make(const QByteArray& qml);
    /// The first object below `root` with that object name.
    static QObject* find(QObject* root, const QString& name);

    QQmlEngine engine;
    QString errors;
};
