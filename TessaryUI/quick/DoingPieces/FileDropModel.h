#pragma once

#include "TessaryUI/DoingPieces/FileDrop.h"
#include "TessaryUI/quick/Environment/Style.h"

#include <QJSValue>
#include <QList>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

namespace tessary::ui::quick {

/// The model of a place that takes dragged files, made and kept by its owner: `accepts` is the owner's
/// test of one file URL (a function of the URL's text; nothing accepts none), and `take` hands over the
/// accepted ones, in drop order, once a drop is read. Only local files reach `accepts`.
///
///     FileDrop { accepts: url => url.endsWith(".app"); onTake: urls => owner.add(urls) }
class FileDropModel : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(FileDrop)
    Q_PROPERTY(bool refused READ refused WRITE setRefused NOTIFY refusedChanged)
    Q_PROPERTY(bool targeted READ targeted WRITE setTargeted NOTIFY targetedChanged)
    Q_PROPERTY(QJSValue accepts READ accepts WRITE setAccepts NOTIFY acceptsChanged)

public:
    explicit FileDropModel(QObject* parent = nullptr);

    bool refused() const { return drop_.refused(); }
    void setRefused(bool refused) { drop_.setRefused(refused); }
    bool targeted() const { return drop_.targeted(); }
    void setTargeted(bool targeted) { drop_.setTargeted(targeted); }
    QJSValue accepts() const { return accepts_; }
    void setAccepts(const QJSValue& accepts);

    /// A drop of these URLs: answered at once, read on the next turn of the event loop.
    Q_INVOKABLE void dropped(const QList<QUrl>& urls);
    /// Reads the items one after the other and receives what they give.
    void load(std::vector<std::shared_ptr<ItemProvider>> providers) { drop_.load(std::move(providers)); }
    FileDrop& model() { return drop_; }

signals:
    void refusedChanged();
    void targetedChanged();
    void acceptsChanged();
    /// The accepted files' URLs, as text.
    void take(const QStringList& urls);

private:
    bool test(const platform::URL& url) const;

    QJSValue accepts_;
    FileDrop drop_;
    bool refused_ = false;
    bool targeted_ = false;
};

/// What `FileDropStyle` offers its QML file as `look`.
struct FileDropStyleLook {
    Q_GADGET
    QML_VALUE_TYPE(fileDropStyleLook)
    Q_PROPERTY(qreal radius MEMBER radius)
    Q_PROPERTY(QColor fill MEMBER fill)
    Q_PROPERTY(QColor border MEMBER border)
    Q_PROPERTY(qreal borderWidth MEMBER borderWidth)
    Q_PROPERTY(qreal dash MEMBER dash)
    Q_PROPERTY(qreal gap MEMBER gap)

public:
    qreal radius = 0;
    QColor fill;
    QColor border;
    qreal borderWidth = 0;
    qreal dash = 0;
    qreal gap = 0;

    friend bool operator==(const FileDropStyleLook&, const FileDropStyleLook&) = default;
};

/// The look of the drop place's frame: radius, fill, border, borderWidth, dash and gap.
class FileDropStyle : public tessary::ui::quick::Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessary::ui::quick::FileDropStyleLook look READ look NOTIFY lookChanged)
    Q_PROPERTY(bool targeted READ targeted WRITE setTargeted NOTIFY inputsChanged)

public:
    explicit FileDropStyle(QObject* parent = nullptr);
    FileDropStyleLook look() const { return look_; }
    bool targeted() const { return targeted_; }
    void setTargeted(bool targeted);

protected:
    bool choose(const StyleContext& context) override;
    FileDropStyleLook build(const StyleContext& context) const;

private:
    bool targeted_ = false;
    FileDropStyleLook look_;
};

} // namespace tessary::ui::quick
