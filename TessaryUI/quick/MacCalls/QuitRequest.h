#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

QT_BEGIN_NAMESPACE
class QJSEngine;
class QQmlEngine;
QT_END_NAMESPACE

namespace tessary::ui::quick {

/// The application's way to quit (`QuitRequest` in QML): Quit in the menu and the live system calls'
/// `quit` ask it, and the application's quit rule answers whether it quits now or not at all. Without a
/// rule it quits. One for the process; main thread only.
class QuitRequest : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum class Answer { now, cancel };
    using Rule = std::function<Answer()>;

    static QuitRequest& shared();
    static QuitRequest* create(QQmlEngine*, QJSEngine*);

    /// The application's quit rule, asked on every request; none quits at once.
    void setRule(Rule rule);

    /// Asks the rule, and when it answers `now` tells of it by `quitting` and ends the application's
    /// event loop; whether the application quits.
    Q_INVOKABLE bool ask();

signals:
    void quitting();

private:
    QuitRequest() = default;

    Rule rule_;
};

} // namespace tessary::ui::quick
