/*
 * Edits the list by copying the current one, changing the copy and handing it to `publishList`,
 * which sets the field. `saveHidden` and `protection` both read the hidden apps from `fields_`, so
 * update that field before calling either. Icon lookups only read what is already there and start
 * no loading.
 */
#include "Uninstall/model/applist/AppListArea.h"

#include <set>
#include <unordered_set>
#include <utility>

namespace uninstall {

AppListArea::AppListArea(std::shared_ptr<const Context> context, Places env, std::shared_ptr<MainExecutor> main,
                         ModelFields& fields, ExtensionsArea& extensions)
    : context_(std::move(context)),
      env_(std::move(env)),
      main_(std::move(main)),
      fields_(fields),
      extensions_(extensions)
{
}

void AppListArea::publishList(AppList next) { fields_.list.set(std::move(next)); }

void AppListArea::saveHidden()
{
    AppList next = fields_.list();
    next.setIgnored(fields_.hidden());
    publishList(std::move(next));
    // A std::set keeps its texts in plain ascending order.
    const auto& hidden = fields_.hidden();
    context_->defaults->setStrings(hiddenKey, std::vector<std::string>(hidden.begin(), hidden.end()));
}

void AppListArea::refreshOpenApps()
{
    AppList next = fields_.list();
    next.setOpen(env_.openApps());
    publishList(std::move(next));
}

AppIcon AppListArea::icon(const ItemPath& path) const
{
    // An override may answer for some paths only: an empty answer falls through to the loaded
    // icons.
    if (iconOverride_)
        if (auto given = iconOverride_(path))
            return *given;
    const auto& icons = fields_.icons();
    if (const auto loaded = icons.find(path); loaded != icons.end())
        return loaded->second;
    return AppIcon::placeholder();
}

Protection AppListArea::protection() const
{
    const auto& hidden = fields_.hidden();
    // This set is a copy, so a later change to `hidden` needs a new Protection.
    return Protection(env_.roots(), env_.selfID(), std::unordered_set<std::string>(hidden.begin(), hidden.end()));
}

void AppListArea::stopSizing()
{
    // Empty until a first measure; cancelling leaves the task in place.
    if (sizing_)
        sizing_->cancel();
}

} // namespace uninstall
