// The kit's key, pointer and accessibility behaviour tested from QML: the test cases in qml/, run by
// Qt Quick Test in windows of this program's own application, offscreen or under a virtual display.
#include "TessaryUI/DoingPieces/Announce.h"
#include "TessaryUI/gallery/GalleryRender.h"
#include "TessaryUI/quick/tests/ScriptErrors.h"

#include <QByteArray>
#include <QObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QStringList>
#include <QtQuickTest/quicktest.h>

#include <gtest/gtest.h>

namespace {

/// What was said to the screen reader while the cases ran, which they read as `announced`.
class Announcements : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList heard READ heard NOTIFY heardChanged)

public:
    QStringList heard() const { return heard_; }
    void hear(const std::string& text)
    {
        heard_.append(QString::fromStdString(text));
        emit heardChanged();
    }
    Q_INVOKABLE void clear()
    {
        heard_.clear();
        emit heardChanged();
    }

signals:
    void heardChanged();

private:
    QStringList heard_;
};

class KitImports : public QObject {
    Q_OBJECT

public:
    Announcements announcements;

public slots:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        failOnScriptErrors(*engine);
        tessary::ui::gallery::addKitImports(*engine);
        engine->rootContext()->setContextProperty(QStringLiteral("announced"), &announcements);
    }
};

} // namespace

TEST(QmlTestCases, AllPass)
{
    KitImports setup;
    tessary::ui::Announce::listener() = [&](const std::string& text) { setup.announcements.hear(text); };
    QByteArray program("TessaryUIQuick_tests");
    QByteArray input("-input");
    // TESSARY_QML_TESTS names one case file (or another folder) to run alone while working on it.
    QByteArray folder = qEnvironmentVariableIsSet("TESSARY_QML_TESTS") ? qgetenv("TESSARY_QML_TESTS")
                                                                       : QByteArray(TESSARY_UI_QML_TESTS);
    char* arguments[] = {program.data(), input.data(), folder.data(), nullptr};
    const int failures = quick_test_main_with_setup(3, arguments, "TessaryUI", nullptr, &setup);
    tessary::ui::Announce::listener() = nullptr;
    EXPECT_EQ(failures, 0) << "see the failed QML test cases above";
}

#include "QmlTestCaseTests.moc"
