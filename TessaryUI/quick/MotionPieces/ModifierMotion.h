#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

QT_BEGIN_NAMESPACE
class QParallelAnimationGroup;
class QSequentialAnimationGroup;
class QQuickItem;
QT_END_NAMESPACE

namespace tessary::ui::quick {

class Environment;

/// What a motion modifier shares: declared inside the item it moves, it reads that item's environment
/// (reduced motion, offscreen) and offers values for the item to bind to.
class ModifierMotion : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ANONYMOUS
    Q_INTERFACES(QQmlParserStatus)

public:
    explicit ModifierMotion(QObject* parent = nullptr);

    void classBegin() override {}
    void componentComplete() override;

protected:
    bool reduceMotion() const;
    bool offscreen() const;
    bool complete() const { return complete_; }
    virtual void completed() {}

private:
    QPointer<Environment> environment_;
    bool complete_ = false;
};

/// A spring bump of the host's scale each time `trigger` changes (compared by value, never on the
/// first): up to `peak` and back to 1. The host binds `scale: bump.scale`. Under reduced motion nothing
/// moves.
class Bump : public tessary::ui::quick::ModifierMotion {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant trigger READ trigger WRITE setTrigger NOTIFY triggerChanged)
    Q_PROPERTY(qreal peak READ peak WRITE setPeak NOTIFY peakChanged)
    Q_PROPERTY(qreal scale READ scale WRITE setScale NOTIFY scaleChanged)
    Q_PROPERTY(int bumps READ bumps NOTIFY triggerChanged)
    Q_PROPERTY(bool bumping READ bumping NOTIFY scaleChanged)

public:
    explicit Bump(QObject* parent = nullptr);

    QVariant trigger() const { return trigger_; }
    void setTrigger(const QVariant& trigger);
    qreal peak() const { return peak_; }
    void setPeak(qreal peak);
    qreal scale() const { return scale_; }
    void setScale(qreal scale);
    /// How many bumps started.
    int bumps() const { return bumps_; }
    bool bumping() const;

signals:
    void triggerChanged();
    void peakChanged();
    void scaleChanged();

private:
    QVariant trigger_;
    qreal peak_ = 1.12;
    qreal scale_ = 1;
    int bumps_ = 0;
    QSequentialAnimationGroup* animation_;
};

/// A fade and rise on the host's first appearance, staggered by `index`. The host binds
/// `opacity: arrive.opacity` and `transform: Translate { y: arrive.rise }`.
class Arrive : public tessary::ui::quick::ModifierMotion {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY indexChanged)
    Q_PROPERTY(qreal opacity READ opacity WRITE setOpacity NOTIFY shownChanged)
    Q_PROPERTY(qreal rise READ rise WRITE setRise NOTIFY shownChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    Q_PROPERTY(int delay READ delay NOTIFY shownChanged)

public:
    explicit Arrive(QObject* parent = nullptr);

    int index() const { return index_; }
    void setIndex(int index);
    qreal opacity() const;
    void setOpacity(qreal opacity);
    qreal rise() const;
    void setRise(qreal rise);
    bool shown() const { return shown_; }
    /// Milliseconds the arrival waited or waits.
    int delay() const { return delay_; }

signals:
    void indexChanged();
    void shownChanged();

protected:
    void completed() override;

private:
    int index_ = 0;
    bool shown_ = false;
    bool moving_ = false;
    qreal opacity_ = 0, rise_ = 8;
    int delay_ = 0;
};

/// A lift with a soft highlight while `hovering`: the host binds `scale`, draws the highlight at
/// `highlightOpacity` and a shadow of `shadowOpacity`, `shadowRadius` and `shadowY`. Under reduced
/// motion the highlight still shows but nothing lifts.
class HoverLift : public tessary::ui::quick::ModifierMotion {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hovering READ hovering WRITE setHovering NOTIFY hoveringChanged)
    Q_PROPERTY(qreal highlightOpacity READ highlightOpacity NOTIFY hoveringChanged)
    Q_PROPERTY(qreal scale READ scale NOTIFY hoveringChanged)
    Q_PROPERTY(qreal shadowOpacity READ shadowOpacity NOTIFY hoveringChanged)
    Q_PROPERTY(qreal shadowRadius READ shadowRadius NOTIFY hoveringChanged)
    Q_PROPERTY(qreal shadowY READ shadowY NOTIFY hoveringChanged)
    Q_PROPERTY(int duration READ duration CONSTANT)
    Q_PROPERTY(QEasingCurve easing READ easing CONSTANT)

public:
    explicit HoverLift(QObject* parent = nullptr);

    bool hovering() const { return hovering_; }
    void setHovering(bool hovering);
    qreal highlightOpacity() const;
    qreal scale() const;
    qreal shadowOpacity() const;
    qreal shadowRadius() const;
    qreal shadowY() const;
    int duration() const;
    QEasingCurve easing() const;

signals:
    void hoveringChanged();

private:
    bool hovering_ = false;
};

} // namespace tessary::ui::quick
