#pragma once

#include "TessaryUI/Shapes/Shape.h"
#include "TessaryUI/Tokens/Accent.h"
#include "platform/text/URL.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tessary::ui {

/// One dragged item, read on request as a file URL. The live provider reads the drag's data; tests use
/// fakes that answer late, fail or never deliver.
class ItemProvider {
public:
    virtual ~ItemProvider() = default;
    /// Asks for the item as the bytes of a file URL. `answer` is called once on the main thread, at once
    /// or later: with the bytes, or with nothing when the item failed, was empty or is not data.
    virtual void loadFileURL(std::function<void(std::optional<std::string> bytes)> answer) = 0;
};

/// The model of a place that takes files dragged onto it: it reads the dragged items as URLs, keeps local
/// files only, hands those its owner accepts to the owner and remembers whether the last drop was refused.
/// Main thread only.
class FileDrop {
public:
    using Accepts = std::function<bool(const platform::URL&)>;
    using Take = std::function<void(const std::vector<platform::URL>&)>;

    FileDrop(Accepts accepts, Take take);
    ~FileDrop();
    FileDrop(const FileDrop&) = delete;
    FileDrop& operator=(const FileDrop&) = delete;

    /// True after a drop whose files were all refused, until the next drop.
    bool refused() const { return refused_; }
    void setRefused(bool refused);
    /// True while a drag with files hovers over the place.
    bool targeted() const { return targeted_; }
    void setTargeted(bool targeted);
    /// Called after every change of `refused` or `targeted`.
    void onChange(std::function<void()> changed) { changed_ = std::move(changed); }

    /// Reads the items one after the other, in order, each only when the one before has answered; skips
    /// those that fail or give no URL, then receives the URLs read. A drop made while another is still
    /// being read runs on its own. Nothing happens after the model is gone.
    void load(std::vector<std::shared_ptr<ItemProvider>> providers);
    /// Hands the accepted local files to the owner, in the order they came, once, when there is one, and
    /// sets `refused` when URLs came and none was accepted.
    void receive(const std::vector<platform::URL>& urls);

    /// A URL of a file on this machine: the scheme "file" with no host or "localhost". Anything else (a
    /// web link named like a file) never reaches the owner's test.
    static bool isLocalFile(const platform::URL& url);

private:
    struct Reading;
    static void readNext(const std::shared_ptr<Reading>& reading);

    Accepts accepts_;
    Take take_;
    bool refused_ = false;
    bool targeted_ = false;
    std::function<void()> changed_;
    std::shared_ptr<FileDrop*> self_;
};

/// The frame of the drop place around its empty-state message: a rounded rectangle with a dashed border
/// drawn inside its edge, in the accent while a drag hovers. The change is not animated.
struct FileDropSurfaceLook {
    Shape shape = Shape::roundedRectangle(24);
    Color fill;
    Color border;
    double borderWidth = 1.5;
    double dash = 6;
    double gap = 5;
    friend bool operator==(const FileDropSurfaceLook&, const FileDropSurfaceLook&) = default;
};

FileDropSurfaceLook fileDropSurfaceLook(const Accent& accent, bool targeted);

} // namespace tessary::ui
