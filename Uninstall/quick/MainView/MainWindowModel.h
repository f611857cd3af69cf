#pragma once

#include "Uninstall/quick/FlowBar/FlowBarModel.h"
#include "Uninstall/quick/LogView/LogViewModel.h"
#include "Uninstall/quick/ResultScreen/ResultScreenModel.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <cstddef>
#include <functional>
#include <memory>

namespace uninstall {
class UninstallModel;
}

namespace uninstall::quick {

/// What the main window binds to: the area tiles, the header's title and count line and the
/// application's name, taken from the model. The model's change notices are folded into one refresh
/// per turn of the event loop, however many fields a step writes.
class MainWindowModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The program makes the main window's model over its one model.")
    // { id, title, symbol, busy } per tile, as the kit's AreaSidebar takes them.
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY changed)
    Q_PROPERTY(QString area READ area NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString countLine READ countLine NOTIFY changed)
    Q_PROPERTY(QString displayName READ displayName CONSTANT)
    Q_PROPERTY(bool loadedOnce READ loadedOnce NOTIFY changed)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY changed)
    Q_PROPERTY(QString backTitle READ backTitle CONSTANT)
    Q_PROPERTY(bool askingToQuit READ askingToQuit NOTIFY changed)
    Q_PROPERTY(QString quitQuestion READ quitQuestion NOTIFY changed)
    Q_PROPERTY(QString keepGoingTitle READ keepGoingTitle CONSTANT)
    Q_PROPERTY(QString quitAnywayTitle READ quitAnywayTitle CONSTANT)
    Q_PROPERTY(uninstall::quick::FlowBarModel* flowBar READ flowBar CONSTANT)
    Q_PROPERTY(uninstall::quick::ResultScreenModel* resultScreen READ resultScreen CONSTANT)
    Q_PROPERTY(uninstall::quick::LogViewModel* log READ log CONSTANT)

public:
    MainWindowModel(std::shared_ptr<UninstallModel> model, QString displayName, QObject* parent = nullptr);
    ~MainWindowModel() override;

    QVariantList tiles() const { return tiles_; }
    QString area() const { return area_; }
    QString title() const { return title_; }
    QString countLine() const { return countLine_; }
    QString displayName() const { return displayName_; }
    bool loadedOnce() const { return loadedOnce_; }
    bool canGoBack() const { return canGoBack_; }
    QString backTitle() const;
    /// The header's Back button.
    Q_INVOKABLE void goBack();
    bool askingToQuit() const { return askingToQuit_; }
    QString quitQuestion() const { return quitQuestion_; }
    QString keepGoingTitle() const;
    QString quitAnywayTitle() const;

    /// The quit question's answers: close it and keep moving, or quit through `onQuitAnyway`.
    Q_INVOKABLE void keepGoing();
    Q_INVOKABLE void quitAnyway();
    std::function<void()> onQuitAnyway;

    /// A tile was chosen: the model switches to the area of that id; any other id does nothing.
    Q_INVOKABLE void chooseArea(const QString& id);

    /// The flow bar, the result screen and the log, over the same model.
    FlowBarModel* flowBar() const { return flowBar_; }
    ResultScreenModel* resultScreen() const { return resultScreen_; }
    LogViewModel* log() const { return log_; }

    /// Reads the model now; the window calls nothing else to see a change.
    void refresh();

signals:
    void changed();

private:
    std::shared_ptr<UninstallModel> model_;
    std::size_t listener_ = 0;
    bool pending_ = false;
    QVariantList tiles_;
    QString area_;
    QString title_;
    QString countLine_;
    QString displayName_;
    bool loadedOnce_ = false;
    bool canGoBack_ = false;
    bool askingToQuit_ = false;
    QString quitQuestion_;
    FlowBarModel* flowBar_ = nullptr;
    ResultScreenModel* resultScreen_ = nullptr;
    LogViewModel* log_ = nullptr;
};

} // namespace uninstall::quick
