// The Trash watch section of the settings: its QML cases in qml/TrashWatchSetting/ click its switch
// over a desktop of login items kept in this program.
#include "TessaryUI/quick/tests/ScriptErrors.h"
#include "Uninstall/quick/TrashWatchSetting/TrashWatchSectionModel.h"

#include <QByteArray>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest/quicktest.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

/// The desktop's login items as the section reaches them, and the section made over them anew for
/// each case, as the settings window makes it each time it opens.
class TrashWatchScene : public QObject {
    Q_OBJECT
    Q_PROPERTY(uninstall::quick::TrashWatchSectionModel* section READ section NOTIFY sectionChanged)
    Q_PROPERTY(int changes READ changes NOTIFY sectionChanged)
    Q_PROPERTY(bool entry READ entry NOTIFY sectionChanged)
    Q_PROPERTY(QString pictures READ pictures CONSTANT)

public:
    uninstall::quick::TrashWatchSectionModel* section() const { return section_.get(); }
    int changes() const { return changes_; }
    bool entry() const { return entry_; }
    QString pictures() const { return qEnvironmentVariable("UNINSTALL_PICTURES"); }

    /// A new section over a desktop where the watcher is on when `watching` and Full Disk Access `granted`.
    Q_INVOKABLE void reset(bool granted, bool watching)
    {
        granted_ = granted;
        entry_ = watching;
        refusal_.reset();
        changes_ = 0;
        section_ = std::make_unique<
            uninstall::quick::TrashWatchSectionModel>(uninstall::views::TrashWatchSection::Calls{
            .isOn = [this](std::string_view) { return entry_; },
            .set = [this](std::string_view, bool on) -> tessary::ui::LoginItem::Outcome {
                ++changes_;
                if (refusal_)
                    return tessary::ui::LoginItem::Error{tessary::ui::LoginItem::Error::Kind::notWritten, *refusal_};
                entry_ = on;
                return {};
            },
            .granted = [this] { return granted_; }});
        emit sectionChanged();
    }
    /// The next changes are refused with this description; an empty one lets them through again.
    Q_INVOKABLE void refuse(const QString& description)
    {
        refusal_ = description.isEmpty() ? std::nullopt : std::optional(description.toStdString());
    }

signals:
    void sectionChanged();

private:
    bool granted_ = false;
    bool entry_ = false;
    int changes_ = 0;
    std::optional<std::string> refusal_;
    std::unique_ptr<uninstall::quick::TrashWatchSectionModel> section_;
};

class TrashWatchSetup : public QObject {
    Q_OBJECT

public:
    TrashWatchScene scene;

public slots:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        failOnScriptErrors(*engine);
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine->rootContext()->setContextProperty(QStringLiteral("scene"), &scene);
    }
};

} // namespace

TEST(TrashWatchSectionQml, AllCasesPass)
{
    TrashWatchSetup setup;
    QByteArray program("UninstallQuick_tests");
    QByteArray input("-input");
    QByteArray folder = QByteArray(UNINSTALL_QML_TESTS) + "/TrashWatchSetting";
    char* arguments[] = {program.data(), input.data(), folder.data(), nullptr};
    EXPECT_EQ(quick_test_main_with_setup(3, arguments, "Uninstall", nullptr, &setup), 0)
        << "see the failed QML test cases above";
}

#include "TrashWatchSectionTests.moc"
