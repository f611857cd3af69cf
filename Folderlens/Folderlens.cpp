#include "Folderlens/Folderlens.h"

#include "UninstallCore/wayin/WayIn.h"

namespace folderlens {

namespace {

// The path of a file URL without a trailing "/", as the Mac gives a URL's path.
std::optional<std::string> itemPath(const platform::URL& url)
{
    auto path = url.filePath();
    while (path && path->size() > 1 && path->ends_with('/'))
        path->pop_back();
    return path;
}

} // namespace

Folderlens::Folderlens(std::shared_ptr<FinderSyncController> controller, const std::string& home, std::string title,
                       std::function<void(const platform::URL& url)> open, const std::string& top)
    : controller_(std::move(controller)), title_(std::move(title)), open_(std::move(open))
{
    const auto applicationsIn = [](std::string folder) {
        if (!folder.ends_with('/'))
            folder += '/';
        return platform::URL::fileURL(folder + "Applications");
    };
    controller_->setDirectoryURLs({applicationsIn(top), applicationsIn(home)});
}

std::optional<std::string> Folderlens::menu(MenuKind kind) const
{
    if (kind != MenuKind::itemsMenu)
        return std::nullopt;
    const auto selected = controller_->selectedItemURLs();
    if (!selected || selected->size() != 1)
        return std::nullopt;
    // The extension exactly, letter case kept: "Foo.APP" gets no item.
    const auto path = itemPath(selected->front());
    if (!path)
        return std::nullopt;
    const auto slash = path->rfind('/');
    const std::string name = path->substr(slash + 1);
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0 || name.substr(dot + 1) != "app")
        return std::nullopt;
    // An item whose click Uninstall would refuse is not offered.
    if (!reviewURL(*path))
        return std::nullopt;
    return title_;
}

void Folderlens::review() const
{
    const auto selected = controller_->selectedItemURLs();
    if (!selected || selected->empty())
        return;
    const auto path = itemPath(selected->front());
    if (!path)
        return;
    if (const auto url = reviewURL(*path); url && open_)
        open_(*url);
}

std::optional<platform::URL> Folderlens::reviewURL(const std::string& path)
{
    if (!path.starts_with('/'))
        return std::nullopt;
    // The address Uninstall reads, and only when it reads it back as this very path: not for a path
    // that is not UTF-8, too long, or holds a NUL or a "." or ".." part.
    const auto request = uninstall::WayIn::path(uninstall::ItemPath(path));
    auto url = request.url();
    if (uninstall::WayIn::parse(url) != request)
        return std::nullopt;
    return url;
}

} // namespace folderlens
