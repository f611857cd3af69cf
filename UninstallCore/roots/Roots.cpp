/*
 * Builds the set of well-known folders, for the real machine in live or below a base folder in
 * under, and derives folder lists, a lower-cased copy and JSON from it. Both builders fill the
 * same fields, so rules that take the set need not know which one made it. A new field has to be
 * added by hand to both builders, to lowercased and to both JSON functions.
 */
#include "UninstallCore/roots/Roots.h"

#include "platform/json/JSON.h"

namespace uninstall {

using platform::JSON;
namespace json = platform::json;

// With the home "/Users/me" and the temporary folder "/x/T", applications holds "/Applications"
// and "/Users/me/Applications", and temporary holds "/x/T" and then "/x/C".
Roots Roots::live(std::string_view homeText, std::string_view temporaryText,
                  const std::vector<std::string>& volumeTexts)
{
    const ItemPath home(homeText);
    const ItemPath temporary(temporaryText);
    Roots roots{
        .home = home,
        .localLibrary = libraryIn(ItemPath("/")),
        .system = ItemPath("/System"),
        .applications = {ItemPath("/Applications"), home.appending("Applications")},
        .systemApplications = {ItemPath("/System/Applications"), ItemPath("/System/Cryptexes/App/System/Applications")},
        .receipts = ItemPath("/var/db/receipts"),
        .temporary = {temporary},
        .binaries = {ItemPath("/usr/local/bin"), ItemPath("/opt/homebrew/bin"), home.appending(".local/bin"),
                     home.appending("bin")},
        .volumes = {},
        .users = ItemPath("/Users"),
    };
    // The per-user temporary folder "T" has the per-user cache folder "C" beside it.
    if (temporary.name() == "T")
        roots.temporary.push_back(temporary.parent().appending("C"));
    for (const auto& volume : volumeTexts)
        roots.volumes.emplace_back(volume);
    return roots;
}

Roots Roots::under(const ItemPath& base)
{
    // The home lies inside the users folder as on a real disk, which Safety relies on when it
    // tells the user's own files from those of others. A base "/tmp/f" gives the home
    // "/tmp/f/Users/fixture".
    const ItemPath home = base.appending("Users/fixture");
    return Roots{
        .home = home,
        .localLibrary = libraryIn(base),
        .system = base.appending("System"),
        .applications = {base.appending("Applications"), home.appending("Applications")},
        .systemApplications = {base.appending("System/Applications")},
        .receipts = base.appending("var/db/receipts"),
        .temporary = {base.appending("private/var/folders/zz/T"), base.appending("private/var/folders/zz/C")},
        .binaries = {base.appending("usr/local/bin")},
        .volumes = {base.appending("Volumes/Second")},
        .users = base.appending("Users"),
    };
}

std::vector<ItemPath> Roots::appFolders() const
{
    // For live roots with one more volume this gives five folders: two of applications, two of the
    // system and one on the volume.
    std::vector<ItemPath> folders = applications;
    folders.insert(folders.end(), systemApplications.begin(), systemApplications.end());
    for (const auto& volume : volumes)
        folders.push_back(volume.appending("Applications"));
    return folders;
}

std::vector<ItemPath> Roots::libraries() const { return {homeLibrary(), localLibrary}; }

static ItemPath lower(const ItemPath& path) { return path.lowercased(); }

static std::vector<ItemPath> lower(const std::vector<ItemPath>& paths)
{
    std::vector<ItemPath> result;
    result.reserve(paths.size());
    for (const auto& path : paths)
        result.push_back(lower(path));
    return result;
}

Roots Roots::lowercased() const
{
    // The values are matched to the fields by position, so they must follow the order of
    // declaration. Two swapped paths would still compile.
    return Roots{lower(home),     lower(localLibrary), lower(system),   lower(applications), lower(systemApplications),
                 lower(receipts), lower(temporary),    lower(binaries), lower(volumes),      lower(users)};
}

void to_json(JSON& value, const Roots& roots)
{
    value = JSON::object();
    // The keys must stay the same as those from_json reads, or a stored value no longer comes
    // back.
    json::put(value, "home", roots.home);
    json::put(value, "localLibrary", roots.localLibrary);
    json::put(value, "system", roots.system);
    json::put(value, "applications", roots.applications);
    json::put(value, "systemApplications", roots.systemApplications);
    json::put(value, "receipts", roots.receipts);
    json::put(value, "temporary", roots.temporary);
    json::put(value, "binaries", roots.binaries);
    json::put(value, "volumes", roots.volumes);
    json::put(value, "users", roots.users);
}

void from_json(const JSON& value, Roots& roots)
{
    // Fields are replaced one after another, so if reading one throws, those before it already
    // hold new values.
    roots.home = json::field<ItemPath>(value, "home");
    roots.localLibrary = json::field<ItemPath>(value, "localLibrary");
    roots.system = json::field<ItemPath>(value, "system");
    roots.applications = json::field<std::vector<ItemPath>>(value, "applications");
    roots.systemApplications = json::field<std::vector<ItemPath>>(value, "systemApplications");
    roots.receipts = json::field<ItemPath>(value, "receipts");
    roots.temporary = json::field<std::vector<ItemPath>>(value, "temporary");
    roots.binaries = json::field<std::vector<ItemPath>>(value, "binaries");
    roots.volumes = json::field<std::vector<ItemPath>>(value, "volumes");
    roots.users = json::field<ItemPath>(value, "users");
}

} // namespace uninstall
