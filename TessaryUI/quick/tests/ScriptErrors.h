#pragma once

// Qt Quick Test's engines only print what a binding or a handler throws, and a handler stopped halfway
// by a TypeError leaves its case passing on what it did before the throw.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QQmlError>
#include <QString>
#include <QtTest/qtestcase.h>

/// Fails the QML case that runs on each TypeError or ReferenceError `engine` reports, and the run on one
/// reported between cases. The text is matched plainly: Memcheck does not see the code that Qt's
/// regular expressions compile to, and would report reads of it.
inline void failOnScriptErrors(QQmlEngine& engine)
{
    QObject::connect(&engine, &QQmlEngine::warnings, &engine, [](const QList<QQmlError>& warnings) {
        for (const QQmlError& warning : warnings) {
            const QString text = warning.toString();
            if (!text.contains(QLatin1String("TypeError")) && !text.contains(QLatin1String("ReferenceError")))
                continue;
            const QByteArray message = "The QML engine reported: " + text.toUtf8();
            const QByteArray file = warning.url().toString().toUtf8();
            QTest::qFail(message.constData(), file.constData(), warning.line());
        }
    });
}
