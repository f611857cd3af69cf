#pragma once

#include "Uninstall/quick/Executor/FieldWatch.h"
#include "Uninstall/quick/Suggestions/CardData.h"
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstddef>
#include <memory>

namespace uninstall {
class UninstallModel;
}

namespace uninstall::quick {

/// What the suggestions pane binds to: the note over the cards, the cards, the line while the searches
/// behind them run, and the opening of a card. The model's change notices are folded into one refresh
/// per turn of the event loop.
class SuggestionsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The apps area makes the suggestions' model.")
    Q_PROPERTY(bool noteShown READ noteShown NOTIFY changed)
    Q_PROPERTY(QString noteSymbol READ noteSymbol NOTIFY changed)
    Q_PROPERTY(QString noteText READ noteText NOTIFY changed)
    /// `{ kind, symbol, title, detail, size, removable, openName }` per card, in order.
    Q_PROPERTY(QList<uninstall::quick::CardData> cards READ cards NOTIFY changed)
    Q_PROPERTY(bool progressShown READ progressShown NOTIFY changed)
    Q_PROPERTY(QString progressText READ progressText NOTIFY changed)
    /// A removal or put back runs.
    Q_PROPERTY(bool working READ working NOTIFY changed)
    Q_PROPERTY(QString hint READ hint CONSTANT)
    /// The sure-leftovers card's button.
    Q_PROPERTY(QString removeTitle READ removeTitle CONSTANT)

public:
    explicit SuggestionsModel(std::shared_ptr<UninstallModel> model, QObject* parent = nullptr);

    bool noteShown() const { return noteShown_; }
    QString noteSymbol() const { return noteSymbol_; }
    QString noteText() const { return noteText_; }
    QList<CardData> cards() const { return cards_; }
    bool progressShown() const { return progressShown_; }
    QString progressText() const { return progressText_; }
    bool working() const { return working_; }
    QString hint() const;
    QString removeTitle() const;

    /// Opens the card of that kind.
    Q_INVOKABLE void openCard(const QString& kind);
    /// The sure-leftovers card's Remove: asks to move every sure leftover; nothing while a removal runs.
    Q_INVOKABLE void removeSureLeftovers();

    /// Reads the model now.
    void refresh();

signals:
    void changed();

private:
    std::shared_ptr<UninstallModel> model_;
    FieldWatch watch_;
    bool noteShown_ = false;
    QString noteSymbol_;
    QString noteText_;
    QList<CardData> cards_;
    bool progressShown_ = false;
    QString progressText_;
    bool working_ = false;
};

} // namespace uninstall::quick
