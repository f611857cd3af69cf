#pragma once

#include <QObject>
#include <QString>

namespace tessary::ui::quick {

/// What the system says about every window of the process: the appearance views are drawn in unless a
/// host sets one, and the accessibility settings to reduce motion and transparency. Qt has no flag for
/// either setting, so they are our own: the environment variables TESSARY_APPEARANCE,
/// TESSARY_REDUCE_MOTION and TESSARY_REDUCE_TRANSPARENCY ("1" or "true" switch a setting on), else the
/// keys appearance/name, accessibility/reduceMotion and accessibility/reduceTransparency of the
/// family's settings file. Without either, the appearance follows the application palette: a dark
/// window colour gives "darkAqua", any other "aqua". Used on the main thread only.
class SystemSettings : public QObject {
    Q_OBJECT
public:
    static SystemSettings& shared();

    QString appearance() const { return appearance_; }
    bool reduceMotion() const { return reduceMotion_; }
    bool reduceTransparency() const { return reduceTransparency_; }

    /// For hosts that follow a live setting, and for tests.
    void setAppearance(const QString& appearance);
    void setReduceMotion(bool on);
    void setReduceTransparency(bool on);

signals:
    void changed();

private:
    SystemSettings();

    QString appearance_;
    bool reduceMotion_ = false;
    bool reduceTransparency_ = false;
};

} // namespace tessary::ui::quick
