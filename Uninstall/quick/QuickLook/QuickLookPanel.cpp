#include "Uninstall/quick/QuickLook/QuickLookPanel.h"

#include "Uninstall/quick/Executor/Text.h"
#include "Uninstall/views/QuickLook/PreviewContent.h"
#include "UninstallCore/words/Words.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImageReader>

namespace uninstall::quick {

namespace {

QuickLookPanel* livePanel = nullptr;

// A picture may take at most this many megabytes once decoded.
constexpr int imageAllocationLimit = 64;

const char* showsName(views::PreviewContent::Shows shows)
{
    using Shows = views::PreviewContent::Shows;
    switch (shows) {
    case Shows::nameOnly:
        return "nameOnly";
    case Shows::text:
        return "text";
    case Shows::image:
        return "image";
    case Shows::folder:
        return "folder";
    case Shows::facts:
        return "facts";
    }
    return "nameOnly";
}

struct ReadPreview {
    views::PreviewContent content;
    QImage image;
};

ReadPreview readPreview(const std::string& path)
{
    ReadPreview read{views::loadPreview(path), {}};
    if (read.content.shows == views::PreviewContent::Shows::image) {
        QByteArray bytes(reinterpret_cast<const char*>(read.content.image.data()),
                         static_cast<qsizetype>(read.content.image.size()));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        reader.setAllocationLimit(imageAllocationLimit);
        read.image = reader.read();
        // A picture Qt cannot read shows its facts instead.
        if (read.image.isNull())
            read.content.shows = views::PreviewContent::Shows::facts;
        read.content.image.clear();
    }
    return read;
}

} // namespace

QuickLookPanel::QuickLookPanel(QObject* parent) : QObject(parent)
{
    reads_.setMaxThreadCount(1);
    livePanel = this;
    views::QuickLook::setSharedPanel([] { return static_cast<views::QuickLook::PreviewPanel*>(livePanel); });
}

QuickLookPanel::~QuickLookPanel()
{
    ++generation_;
    reads_.waitForDone();
    if (livePanel == this)
        livePanel = nullptr;
}

void QuickLookPanel::setShown(bool shown)
{
    if (shown_ == shown)
        return;
    shown_ = shown;
    shownOnce_ = shownOnce_ || shown;
    emit shownChanged();
    // The keyboard goes back to the window it came from, as the preview leaves no window of its own key.
    if (!shown && giveBack_)
        giveBack_->requestActivate();
    if (!shown)
        giveBack_ = nullptr;
}

void QuickLookPanel::reloadData()
{
    const std::int64_t generation = ++generation_;
    const auto url = source_ ? source_->previewItem(0) : std::nullopt;
    const auto path = url ? url->filePath() : std::nullopt;
    shows_ = QStringLiteral("loading");
    name_ = url ? qtext(url->lastPathComponent()) : QString();
    size_.clear();
    text_.clear();
    image_ = {};
    entries_.clear();
    entriesLine_.clear();
    if (!path) {
        shows_ = QStringLiteral("nameOnly");
        emit changed();
        return;
    }
    emit changed();
    // The panel outlives its reads: its end waits for the one running, and a queued answer dies with it.
    QuickLookPanel* self = this;
    reads_.start([self, generation, path = *path] {
        ReadPreview read = readPreview(path);
        QMetaObject::invokeMethod(
            self,
            [self, generation, read = std::move(read)]() mutable {
                // A later show has replaced this read.
                if (self->generation_ != generation)
                    return;
                const views::PreviewContent& content = read.content;
                self->shows_ = QString::fromLatin1(showsName(content.shows));
                self->name_ = qtext(content.name);
                self->size_ = qtext(content.size);
                self->text_ = qtext(content.text);
                self->image_ = std::move(read.image);
                for (const std::string& entry : content.entries)
                    self->entries_.push_back(qtext(entry));
                if (content.shows == views::PreviewContent::Shows::folder)
                    self->entriesLine_ = qtext(Words::items(static_cast<Words::Count>(content.entryCount)));
                emit self->changed();
            },
            Qt::QueuedConnection);
    });
}

void QuickLookPanel::makeKeyAndOrderFront()
{
    // While the preview is not shown, the window with the keyboard is the one that asked for it.
    if (!shown_)
        giveBack_ = QGuiApplication::focusWindow();
    setShown(true);
    emit front();
}

void QuickLookPanel::waitForRead() { reads_.waitForDone(); }

} // namespace uninstall::quick
