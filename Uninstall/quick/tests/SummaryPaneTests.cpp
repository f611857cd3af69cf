// The summary pane's pieces, tested from QML: the cases in qml/SummaryPane/ run by Qt Quick Test in
// windows of this program's own application.
#include <QGuiApplication>
#include <QQmlEngine>
#include <QtQuickTest/quicktest.h>

#include <gtest/gtest.h>

namespace {

class SummarySetup : public QObject {
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine* engine) { engine->addImportPath(QStringLiteral("qrc:/qt/qml")); }
};

} // namespace

TEST(SummaryPaneQml, AllCasesPass)
{
    SummarySetup setup;
    QByteArray program("UninstallQuick_tests");
    QByteArray input("-input");
    QByteArray folder = QByteArray(UNINSTALL_QML_TESTS) + "/SummaryPane";
    char* arguments[] = {program.data(), input.data(), folder.data(), nullptr};
    EXPECT_EQ(quick_test_main_with_setup(3, arguments, "SummaryPane", nullptr, &setup), 0)
        << "see the failed QML test cases above";
}

#include "SummaryPaneTests.moc"
