/*
 * Holds a set of system-call functions and lets QML call them with Qt types. A table built without
 * such a set gets functions that only record a line of text and answer as if nothing was chosen;
 * one built from a given set passes calls on to it. The methods do nothing when the function they
 * need is absent, and URLs that do not parse are dropped before the call.
 */
#include "TessaryUI/quick/Environment/MacCallsTable.h"

namespace tessary::ui::quick {

namespace {

std::optional<platform::URL> urlOf(const QUrl& url)
{
    // Goes through the fully encoded text, so a space in a path is passed on as %20; the result is
    // empty when that text does not parse.
    return platform::URL::parse(url.toString(QUrl::FullyEncoded).toStdString());
}

class KeptPasteboard : public Pasteboard {
public:
    explicit KeptPasteboard(std::function<void(const QString&)> keep) : keep_(std::move(keep)) {}
    void clearContents() override { keep_(QStringLiteral("clear")); }
    void setString(const std::string& text) override { keep_(QStringLiteral("copy ") + QString::fromStdString(text)); }

private:
    std::function<void(const QString&)> keep_;
};

} // namespace

MacCallsTable::MacCallsTable(QObject* parent) : QObject(parent)
{
    // The recording functions below hold this table's address, so a copy of the set must not be
    // used after the table is gone.
    const auto keep = [this](const QString& call) { this->keep(call); };
    const auto text = [](const platform::URL& url) { return QString::fromStdString(url.string()); };
    // Stays off even after `setLogin(true)`, which only records "login on".
    calls_.loginStatus = [] { return LoginItem::Status::off; };
    calls_.setLogin = [keep](bool on) -> LoginItem::Outcome {
        keep(on ? QStringLiteral("login on") : QStringLiteral("login off"));
        return {};
    };
    calls_.openLoginItems = [keep] { keep(QStringLiteral("login items")); };
    calls_.quit = [keep] { keep(QStringLiteral("quit")); };
    calls_.open = [keep, text](const platform::URL& url) { keep(QStringLiteral("open ") + text(url)); };
    calls_.reveal = [keep, text](const std::vector<platform::URL>& items) {
        QString call = QStringLiteral("reveal");
        for (const platform::URL& item : items)
            call += QLatin1Char(' ') + text(item);
        keep(call);
    };
    calls_.openPanel = [keep](const OpenAsk&) {
        keep(QStringLiteral("open panel"));
        return std::vector<platform::URL>{};
    };
    calls_.savePanel = [keep](const SaveAsk&) {
        keep(QStringLiteral("save panel"));
        return std::optional<platform::URL>{};
    };
    calls_.board = std::make_shared<KeptPasteboard>(keep);
}

MacCallsTable::MacCallsTable(MacCalls calls, QObject* parent) : QObject(parent), calls_(std::move(calls)) {}

MacCallsTable* MacCallsTable::live()
{
    // One for the process, never deleted: views may hold it until the very end.
    static MacCallsTable* const table = new MacCallsTable(MacCalls::live(), nullptr);
    return table;
}

void MacCallsTable::keep(const QString& call)
{
    // Stored before the signal, so a binding that reads `calls` on `called` already finds the new
    // entry.
    kept_.append(call);
    emit called(call);
}

void MacCallsTable::open(const QUrl& url) const
{
    if (!calls_.open)
        return;
    if (const auto parsed = urlOf(url))
        calls_.open(*parsed);
}

void MacCallsTable::reveal(const QList<QUrl>& items) const
{
    if (!calls_.reveal)
        return;
    std::vector<platform::URL> urls;
    for (const QUrl& item : items)
        if (const auto parsed = urlOf(item))
            urls.push_back(*parsed);
    // Runs even when no item parsed; a recording table then keeps just "reveal".
    calls_.reveal(urls);
}

void MacCallsTable::quit() const
{
    if (calls_.quit)
        calls_.quit();
}

void MacCallsTable::copy(const QString& text) const
{
    if (!calls_.board)
        return;
    Pasteboard& board = MacCalls::livePasteboard(calls_);
    // On a recording table `copy("a")` therefore leaves two entries, "clear" and then "copy a".
    board.clearContents();
    board.setString(text.toStdString());
}

} // namespace tessary::ui::quick
