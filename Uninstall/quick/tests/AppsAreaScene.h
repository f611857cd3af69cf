#pragma once

#include "Uninstall/model/state/UninstallModel.h"
#include "Uninstall/quick/AppsArea/AppsAreaModel.h"
#include "Uninstall/quick/Suggestions/SuggestionsModel.h"
#include "Uninstall/quick/SummaryPane/SummaryPaneModel.h"
#include "UninstallCore/filesystem/MemoryFileSystem.h"
#include "testsupport/TempFolder.h"

#include <QObject>
#include <QStringList>

#include <memory>

namespace quicktests {

/// A model over a small Mac in memory with its apps listed, for the QML cases: they draw the apps area
/// over `area` and `suggestions`, and read and set the model through this object. The model's main
/// queue is Qt's event loop.
class AppsAreaScene : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* area READ area CONSTANT)
    Q_PROPERTY(QObject* suggestions READ suggestions CONSTANT)
    Q_PROPERTY(QObject* summary READ summary CONSTANT)

public:
    AppsAreaScene();
    ~AppsAreaScene() override;

    QObject* area() const { return area_.get(); }
    /// The same model and apps area, for the cases in C++.
    uninstall::UninstallModel& model() const { return *model_; }
    uninstall::quick::AppsAreaModel& appsArea() const { return *area_; }
    QObject* suggestions() const { return suggestions_.get(); }
    QObject* summary() const { return summary_.get(); }

    /// Lists the fixture's apps afresh: nothing chosen, ticked, searched or hidden; loading done.
    Q_INVOKABLE void reset();
    /// The first load is running with no row yet.
    Q_INVOKABLE void startFirstLoad();
    /// The name of the chosen app; empty for none.
    Q_INVOKABLE QString chosen() const;
    Q_INVOKABLE QStringList ticked() const;
    Q_INVOKABLE bool showRemoved() const;
    Q_INVOKABLE QStringList revealed() const { return revealed_; }
    Q_INVOKABLE QStringList opened() const { return opened_; }
    Q_INVOKABLE QString search() const;
    Q_INVOKABLE QString group() const;
    Q_INVOKABLE QString sort() const;
    Q_INVOKABLE QString areaShown() const;
    /// Suggestions of these kinds, in order.
    Q_INVOKABLE void suggest(const QStringList& kinds);
    Q_INVOKABLE void setSearchesDone(bool leftovers, bool sizes);
    Q_INVOKABLE void setNotes(bool network, const QStringList& unread);
    Q_INVOKABLE void setWorking(bool working);
    Q_INVOKABLE void setLoading(bool loading);

private:
    testsupport::TempFolder state_;
    std::shared_ptr<uninstall::UninstallModel> model_;
    std::unique_ptr<uninstall::quick::AppsAreaModel> area_;
    std::unique_ptr<uninstall::quick::SuggestionsModel> suggestions_;
    std::unique_ptr<uninstall::quick::SummaryPaneModel> summary_;
    QStringList revealed_;
    QStringList opened_;
};

} // namespace quicktests
