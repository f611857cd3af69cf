#pragma once

#include "TessaryUI/MotionPieces/StateSymbol.h"
#include "TessaryUI/quick/Motion/MotionTokens.h"
#include "TessaryUI/quick/MotionPieces/MotionStyles.h"

namespace tessary::ui::quick {

/// How `StateSymbolStyle` draws its face, beside the accent's colours of its `look`.
struct StateSymbolStyleDrawing {
    Q_GADGET
    QML_VALUE_TYPE(stateSymbolStyleDrawing)
    /// "count", "ring", "dashedRing", "turningRing", "drawnCheck", "check", "action" or "offRing".
    Q_PROPERTY(QString form MEMBER form)
    Q_PROPERTY(double size MEMBER size)
    Q_PROPERTY(double ringWidth MEMBER ringWidth)
    Q_PROPERTY(double dashLength MEMBER dashLength)
    Q_PROPERTY(QString countText MEMBER countText)
    Q_PROPERTY(QFont countFont MEMBER countFont)
    Q_PROPERTY(double checkSize MEMBER checkSize)
    Q_PROPERTY(double keySize MEMBER keySize)
    Q_PROPERTY(double offBarWidth MEMBER offBarWidth)
    Q_PROPERTY(QColor primary MEMBER primary)
    Q_PROPERTY(QColor tertiary MEMBER tertiary)
    Q_PROPERTY(QColor danger MEMBER danger)
    Q_PROPERTY(QColor onAccent MEMBER onAccent)
    Q_PROPERTY(QColor countInk MEMBER countInk)
    Q_PROPERTY(tessary::ui::quick::MotionAnimation faceAnimation MEMBER faceAnimation)

public:
    QString form;
    double size = 0;
    double ringWidth = 0;
    double dashLength = 0;
    QString countText;
    QFont countFont;
    double checkSize = 0;
    double keySize = 0;
    double offBarWidth = 0;
    QColor primary;
    QColor tertiary;
    QColor danger;
    QColor onAccent;
    QColor countInk;
    MotionAnimation faceAnimation;

    friend bool operator==(const StateSymbolStyleDrawing&, const StateSymbolStyleDrawing&) = default;
};

/// The look of a state symbol of `face` ("found", "waiting", "working", "done", "needsAction", "off";
/// `count` for found) at `size`, as `drawing`. `drawDone` turns true only when the face
/// changes into done, and false on every other change.
class StateSymbolStyle : public tessary::ui::quick::MotionStyle {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessary::ui::quick::StateSymbolStyleDrawing drawing READ drawing NOTIFY lookChanged)
    Q_PROPERTY(QString face READ face WRITE setFace NOTIFY inputsChanged)
    Q_PROPERTY(int count READ count WRITE setCount NOTIFY inputsChanged)
    Q_PROPERTY(double size READ size WRITE setSize NOTIFY inputsChanged)
    Q_PROPERTY(bool drawDone READ drawDone NOTIFY inputsChanged)
    Q_PROPERTY(QVariant turnLoop READ turnLoop CONSTANT)

public:
    explicit StateSymbolStyle(QObject* parent = nullptr);
    StateSymbolStyleDrawing drawing() const { return drawing_; }

    QString face() const { return name_; }
    void setFace(const QString& face);
    int count() const { return face_.count; }
    void setCount(int count);
    double size() const { return size_; }
    void setSize(double size);
    bool drawDone() const { return drawDone_; }
    QVariant turnLoop() const;

    void componentComplete() override;

protected:
    bool choose(const StyleContext& context) override;
    StateSymbolStyleDrawing draw(const StyleContext& context) const;

private:
    void faceChanged(const StateFace& face);

    StateSymbolStyleDrawing drawing_;
    QString name_ = QStringLiteral("waiting");
    StateFace face_;
    double size_ = 24;
    bool drawDone_ = false;
    bool complete_ = false;
};

} // namespace tessary::ui::quick
