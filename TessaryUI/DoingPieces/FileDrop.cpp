#include "TessaryUI/DoingPieces/FileDrop.h"

#include "TessaryUI/Tokens/DesignTokens.h"

namespace tessary::ui {

struct FileDrop::Reading {
    std::weak_ptr<FileDrop*> drop;
    std::vector<std::shared_ptr<ItemProvider>> providers;
    std::size_t next = 0;
    std::vector<platform::URL> urls;
    /// Set while a provider is asked, so that one answering at once is read in the loop, not in a call
    /// inside it: a drop of many files needs no deep stack.
    bool asking = false;
    bool answeredDuringAsk = false;
};

FileDrop::FileDrop(Accepts accepts, Take take)
    : accepts_(std::move(accepts)), take_(std::move(take)), self_(std::make_shared<FileDrop*>(this))
{
}

FileDrop::~FileDrop() { *self_ = nullptr; }

void FileDrop::setRefused(bool refused)
{
    if (refused_ == refused)
        return;
    refused_ = refused;
    if (changed_)
        changed_();
}

void FileDrop::setTargeted(bool targeted)
{
    if (targeted_ == targeted)
        return;
    targeted_ = targeted;
    if (changed_)
        changed_();
}

bool FileDrop::isLocalFile(const platform::URL& url)
{
    if (url.scheme() != "file")
        return false;
    const std::string host = url.host();
    return host.empty() || host == "localhost";
}

void FileDrop::load(std::vector<std::shared_ptr<ItemProvider>> providers)
{
    auto reading = std::make_shared<Reading>();
    reading->drop = self_;
    reading->providers = std::move(providers);
    readNext(reading);
}

void FileDrop::readNext(const std::shared_ptr<Reading>& reading)
{
    while (reading->next < reading->providers.size()) {
        // Let go of the provider once asked: one that keeps its answer would otherwise keep the reading
        // alive through it, and the reading the provider.
        const std::shared_ptr<ItemProvider> provider = std::move(reading->providers[reading->next++]);
        if (!provider)
            continue;
        auto answered = std::make_shared<bool>(false);
        reading->asking = true;
        reading->answeredDuringAsk = false;
        provider->loadFileURL([reading, answered](std::optional<std::string> bytes) {
            // A provider answers once; a second answer is not a second file.
            if (*answered)
                return;
            *answered = true;
            if (bytes)
                if (auto url = platform::URL::parse(*bytes))
                    reading->urls.push_back(std::move(*url));
            if (reading->asking)
                reading->answeredDuringAsk = true;
            else
                readNext(reading);
        });
        reading->asking = false;
        if (!reading->answeredDuringAsk)
            return;
    }
    const auto drop = reading->drop.lock();
    if (drop && *drop)
        (*drop)->receive(reading->urls);
}

void FileDrop::receive(const std::vector<platform::URL>& urls)
{
    std::vector<platform::URL> accepted;
    for (const platform::URL& url : urls)
        if (isLocalFile(url) && accepts_ && accepts_(url))
            accepted.push_back(url);
    setRefused(!urls.empty() && accepted.empty());
    if (!accepted.empty() && take_)
        take_(accepted);
}

FileDropSurfaceLook fileDropSurfaceLook(const Accent& accent, bool targeted)
{
    FileDropSurfaceLook look;
    look.fill = targeted ? accent.top.opacity(0.08) : Color();
    look.border = targeted ? accent.top : Ink::tertiary().opacity(0.5);
    look.borderWidth = targeted ? 2 : 1.5;
    return look;
}

} // namespace tessary::ui
