#pragma once

#include "TessaryUI/MotionPieces/StateSymbol.h"
#include "TessaryUI/quick/MotionPieces/MotionStyles.h"

namespace tessary::ui::quick {

/// The look of a state symbol of `face` ("found", "waiting", "working", "done", "needsAction", "off";
/// `count` for found) at `size`: form (how the face is drawn: "count", "ring", "dashedRing",
/// "turningRing", "drawnCheck", "check", "action", "offRing"), ringWidth, dashLength, countFont,
/// checkSize, keySize, offBarWidth, the colours (primary, tertiary, danger, onAccent, countInk,
/// accentInk, accentTop, accentBottom) and faceAnimation. `drawDone` turns true only when the face
/// changes into done, and false on every other change.
class StateSymbolStyle : public MotionStyle {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString face READ face WRITE setFace NOTIFY inputsChanged)
    Q_PROPERTY(int count READ count WRITE setCount NOTIFY inputsChanged)
    Q_PROPERTY(double size READ size WRITE setSize NOTIFY inputsChanged)
    Q_PROPERTY(bool drawDone READ drawDone NOTIFY inputsChanged)
    Q_PROPERTY(QVariant turnLoop READ turnLoop CONSTANT)

public:
    explicit StateSymbolStyle(QObject* parent = nullptr);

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
    QVariantMap build(const StyleContext& context) const override;

private:
    void faceChanged(const StateFace& face);

    QString name_ = QStringLiteral("waiting");
    StateFace face_;
    double size_ = 24;
    bool drawDone_ = false;
    bool complete_ = false;
};

} // namespace tessary::ui::quick
