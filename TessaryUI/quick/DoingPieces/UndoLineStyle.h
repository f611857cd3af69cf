#pragma once

#include "TessaryUI/DoingPieces/UndoLine.h"
#include "TessaryUI/quick/Environment/Style.h"

#include <QJSValue>

#include <memory>

namespace tessary::ui::quick {

/// What `UndoLineStyle` offers its QML file as `look`.
struct UndoLineStyleLook {
    Q_GADGET
    QML_VALUE_TYPE(undoLineStyleLook)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(qreal symbolSize MEMBER symbolSize)
    Q_PROPERTY(int symbolWeight MEMBER symbolWeight)
    Q_PROPERTY(QColor symbolColor MEMBER symbolColor)
    Q_PROPERTY(QFont textFont MEMBER textFont)
    Q_PROPERTY(QColor textColor MEMBER textColor)
    Q_PROPERTY(int maxLines MEMBER maxLines)
    Q_PROPERTY(qreal spacing MEMBER spacing)
    Q_PROPERTY(qreal minSpacer MEMBER minSpacer)
    Q_PROPERTY(qreal leadingPadding MEMBER leadingPadding)
    Q_PROPERTY(qreal trailingPadding MEMBER trailingPadding)
    Q_PROPERTY(qreal verticalPadding MEMBER verticalPadding)
    Q_PROPERTY(qreal maxWidth MEMBER maxWidth)
    Q_PROPERTY(qreal radius MEMBER radius)
    Q_PROPERTY(bool continuous MEMBER continuous)
    Q_PROPERTY(QColor fillTop MEMBER fillTop)
    Q_PROPERTY(QColor fillBottom MEMBER fillBottom)
    Q_PROPERTY(QColor stroke MEMBER stroke)
    Q_PROPERTY(qreal strokeWidth MEMBER strokeWidth)
    Q_PROPERTY(QColor shadowColor MEMBER shadowColor)
    Q_PROPERTY(qreal shadowRadius MEMBER shadowRadius)
    Q_PROPERTY(qreal shadowY MEMBER shadowY)
    Q_PROPERTY(qreal margin MEMBER margin)
    Q_PROPERTY(qreal reservedHeight MEMBER reservedHeight)
    Q_PROPERTY(QString undoTitle MEMBER undoTitle)

public:
    QString symbol;
    qreal symbolSize = 0;
    int symbolWeight = 0;
    QColor symbolColor;
    QFont textFont;
    QColor textColor;
    int maxLines = 0;
    qreal spacing = 0;
    qreal minSpacer = 0;
    qreal leadingPadding = 0;
    qreal trailingPadding = 0;
    qreal verticalPadding = 0;
    qreal maxWidth = 0;
    qreal radius = 0;
    bool continuous = false;
    QColor fillTop;
    QColor fillBottom;
    QColor stroke;
    qreal strokeWidth = 0;
    QColor shadowColor;
    qreal shadowRadius = 0;
    qreal shadowY = 0;
    qreal margin = 0;
    qreal reservedHeight = 0;
    QString undoTitle;

    friend bool operator==(const UndoLineStyleLook&, const UndoLineStyleLook&) = default;
};

/// The undo line's rules for its QML file, and the look of its card: symbol, symbolSize, symbolWeight, symbolColor,
/// textFont, textColor, maxLines, spacing, minSpacer, leadingPadding, trailingPadding, verticalPadding,
/// maxWidth, radius, continuous, fillTop, fillBottom, stroke, strokeWidth, shadowColor, shadowRadius,
/// shadowY, margin, reservedHeight and undoTitle.
///
/// `note` is the owner's `{ text, undo }`, or null; each new object is a new note, said to the screen
/// reader when it comes (unless the view is offscreen) and gone 6 seconds later. When the line lets a
/// note go (after 6 seconds, or on Undo before the step is taken back) it says `cleared`, and the owner
/// stores null.
class UndoLineStyle : public tessary::ui::quick::Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessary::ui::quick::UndoLineStyleLook look READ look NOTIFY lookChanged)
    Q_PROPERTY(QJSValue note READ note WRITE setNote NOTIFY noteChanged)
    Q_PROPERTY(bool commandZ READ commandZ WRITE setCommandZ NOTIFY settingsChanged)
    Q_PROPERTY(bool reserves READ reserves WRITE setReserves NOTIFY settingsChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY lineChanged)
    Q_PROPERTY(QString text READ text NOTIFY lineChanged)
    Q_PROPERTY(bool answersCommandZ READ answersCommandZ NOTIFY lineChanged)
    Q_PROPERTY(qreal contentBottomInset READ contentBottomInset NOTIFY lineChanged)

public:
    explicit UndoLineStyle(QObject* parent = nullptr);
    UndoLineStyleLook look() const { return look_; }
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
    bool choose(const StyleContext& context) override;
    UndoLineStyleLook build(const StyleContext& context) const;

private:
    UndoLine& line();
    void show();

    std::shared_ptr<Scheduler> clock_;
    std::unique_ptr<UndoLine> line_;
    QJSValue given_;
    bool commandZ_ = false;
    bool reserves_ = false;
    bool complete_ = false;
    UndoLineStyleLook look_;
};

} // namespace tessary::ui::quick
