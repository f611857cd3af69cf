#pragma once

#include "TessaryUI/PanelMotion/PanelMotion.h"

#include <QObject>
#include <QPointer>

#include <map>
#include <memory>
#include <optional>
#include <string>

QT_BEGIN_NAMESPACE
class QQuickWindow;
class QVariantAnimation;
QT_END_NAMESPACE

namespace tessary::ui::quick {

/// A Qt Quick window as a panel the motion fades and grows: the content's opacity is the window's
/// (`QWindow::setOpacity`, times the opacity the panel motion sets on the whole window) and its scale is
/// the content item's, about the grow's anchor. Window opacity shows only where a compositor draws it.
/// Main thread only; the window may go first, after which the host does nothing.
class PanelWindowHost : public QObject, public PanelHost {
    Q_OBJECT

public:
    explicit PanelWindowHost(QQuickWindow* window, QObject* parent = nullptr);
    ~PanelWindowHost() override;

    bool hasContent() const override;
    bool isVisible() const override;
    Size contentSize() const override;
    double modelOpacity() const override { return model_; }
    std::optional<double> presentedOpacity() const override { return presented_; }
    void setWindowOpacity(double opacity) override;
    void orderFront(bool makeKey) override;
    void orderOut() override;
    void settle() override;
    bool hasAnimation(const std::string& key) const override;
    void addFade(const std::string& key, const PanelFade& fade) override;
    void addGrow(const std::string& key, const PanelGrow& grow) override;
    void removeAnimation(const std::string& key) override;

    /// The content item's scale now.
    double contentScale() const;

private:
    void showOpacity(double opacity);
    void apply();

    QPointer<QQuickWindow> window_;
    double model_ = 1;
    double alpha_ = 1;
    std::optional<double> presented_;
    std::map<std::string, QVariantAnimation*> animations_;
    /// The fade whose value shows, when one runs or holds its end.
    std::string fadeKey_;
};

} // namespace tessary::ui::quick
