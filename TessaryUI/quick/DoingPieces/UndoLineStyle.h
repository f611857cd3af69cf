#pragma once

#include "TessaryUI/DoingPieces/UndoLine.h"
#include "TessaryUI/quick/Environment/Style.h"

#include <QJSValue>

#include <memory>

namespace tessary::ui::quick {

/// The undo line's rules for its QML file, and the look of its card: symbol, symbolSize, symbolWeight, symbolColor,
/// textFont, textColor, maxLines, spacing, minSpacer, leadingPadding, trailingPadding, verticalPadding,
/// maxWidth, radius, continuous, fillTop, fillBottom, stroke, strokeWidth, shadowColor, shadowRadius,
/// shadowY, margin, reservedHeight and undoTitle.
///
/// `note` is the owner's `{ text, undo }`, or null; each new object is a new note, said to the screen
/// reader when it comes (unless the view is offscreen) and gone 6 seconds later. When the line lets a
/// note go (after 6 seconds, or on Undo before the step is taken back) it says `cleared`, and the owner
/// stores null.
class UndoLineStyle : public Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QJSValue note READ note WRITE setNote NOTIFY noteChanged)
    Q_PROPERTY(bool commandZ READ commandZ WRITE setCommandZ NOTIFY settingsChanged)
    Q_PROPERTY(bool reserves READ reserves WRITE setReserves NOTIFY settingsChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY lineChanged)
    Q_PROPERTY(QString text READ text NOTIFY lineChanged)
    Q_PROPERTY(bool answersCommandZ READ answersCommandZ NOTIFY lineChanged)
    Q_PROPERTY(qreal contentBottomInset READ contentBottomInset NOTIFY lineChanged)

public:
    explicit UndoLineStyle(QObject* parent = nullptr);
    ~UndoLineStyle() override;

    QJSValue note() const { return given_; }
    void setNote(const QJSValue& note);
    bool commandZ() const { return commandZ_; }
    void setCommandZ(bool commandZ);
    bool reserves() const { return reserves_; }
    void setReserves(bool reserves);

    bool shown() const;
    QString text() const;
    bool answersCommandZ() const;
    qreal contentBottomInset() const;

    /// The Undo button: lets the note go, then takes its step back once.
    Q_INVOKABLE void undo();
    /// Command-Z; whether the line answered it.
    Q_INVOKABLE bool commandZPressed();

    /// The clock of the 6 seconds; the application's event loop unless a test gives its own, before the
    /// first note.
    void setScheduler(std::shared_ptr<Scheduler> clock);

    void componentComplete() override;

signals:
    void noteChanged();
    void settingsChanged();
    void lineChanged();
    void cleared();

protected:
    QVariantMap build(const StyleContext& context) const override;

private:
    UndoLine& line();
    void show();

    std::shared_ptr<Scheduler> clock_;
    std::unique_ptr<UndoLine> line_;
    QJSValue given_;
    bool commandZ_ = false;
    bool reserves_ = false;
    bool complete_ = false;
};

} // namespace tessary::ui::quick
