/*
 * Hands files dropped on a QML place to the `FileDrop` rules and turns their answers back into
 * signals. The URLs of a drop are wrapped one by one as providers and loaded on a later turn of
 * the event loop; the owner's `accepts` function is the test, and the accepted files leave as text
 * through `take`. The style class beside it keeps a `targeted` flag of its own, which the model
 * doesn't set.
 */
#include "TessaryUI/quick/DoingPieces/FileDropModel.h"

#include "TessaryUI/quick/Glue/Conversions.h"

#include <QPointer>
#include <QTimer>

namespace tessary::ui::quick {

namespace {

// One URL of a drag's list, which the drag carries already: it answers at once.
class DraggedURL : public ItemProvider {
public:
    explicit DraggedURL(QByteArray encoded) : encoded_(std::move(encoded)) {}
    void loadFileURL(std::function<void(std::optional<std::string>)> answer) override
    {
        // An empty encoding, which an empty `QUrl` gives, is answered as no URL rather than as an
        // empty text.
        if (encoded_.isEmpty())
            answer(std::nullopt);
        else
            answer(encoded_.toStdString());
    }

private:
    QByteArray encoded_;
};

} // namespace

FileDropModel::FileDropModel(QObject* parent)
    : QObject(parent),
      drop_([this](const platform::URL& url) { return test(url); },
            [this](const std::vector<platform::URL>& urls) {
                QStringList texts;
                for (const platform::URL& url : urls)
                    texts.append(QString::fromStdString(url.string()));
                emit take(texts);
            })
{
    drop_.onChange([this] {
        // The callback doesn't say what changed, so these copies of the last state decide which
        // signal goes out. The getters read `drop_` itself.
        if (refused_ != drop_.refused()) {
            refused_ = drop_.refused();
            emit refusedChanged();
        }
        if (targeted_ != drop_.targeted()) {
            targeted_ = drop_.targeted();
            emit targetedChanged();
        }
    });
}

void FileDropModel::setAccepts(const QJSValue& accepts)
{
    // Two functions are equal here only when they are the same object, so a new function with the
    // same body counts as a change.
    if (accepts_.strictlyEquals(accepts))
        return;
    accepts_ = accepts;
    emit acceptsChanged();
}

bool FileDropModel::test(const platform::URL& url) const
{
    if (!accepts_.isCallable())
        return false;
    QJSValue test = accepts_;
    return test.call({QJSValue(QString::fromStdString(url.string()))}).toBool();
}

void FileDropModel::dropped(const QList<QUrl>& urls)
{
    std::vector<std::shared_ptr<ItemProvider>> providers;
    for (const QUrl& url : urls)
        providers.push_back(std::make_shared<DraggedURL>(url.toEncoded()));
    // The drop is answered before any file is read, as a drag source expects.
    QPointer<FileDropModel> self = this;
    QTimer::singleShot(0, this, [self, providers = std::move(providers)]() mutable {
        if (self)
            self->load(std::move(providers));
    });
}

FileDropStyle::FileDropStyle(QObject* parent) : Style(parent) {}

void FileDropStyle::setTargeted(bool targeted) { change(targeted_, targeted); }

FileDropStyleLook FileDropStyle::build(const StyleContext& context) const
{
    const FileDropSurfaceLook look = fileDropSurfaceLook(context.accent, targeted_);
    return {
        .radius = look.shape.radius,
        .fill = toQColor(look.fill, context.scheme),
        .border = toQColor(look.border, context.scheme),
        .borderWidth = look.borderWidth,
        .dash = look.dash,
        .gap = look.gap,
    };
}

bool FileDropStyle::choose(const StyleContext& context) { return keep(look_, build(context)); }

} // namespace tessary::ui::quick
