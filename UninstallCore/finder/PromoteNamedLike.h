#pragma once

#include "UninstallCore/finder/Matcher.h"
#include "UninstallCore/paths/ItemPath.h"

#include <string>
#include <unordered_set>

namespace uninstall::finders {

/// Raises the named-like support, cache and log folders of both Libraries to certain where their
/// contents or name make the tie sure: browser-engine storage, a name of the app's identifiers inside,
/// a distinct name.
void promoteNamedLike(Matcher::Builder& builder);

/// Some entry of the folder, or of a folder directly in it, is named after one of the identifiers
/// (lower-cased), with or without its extension or a leftover suffix.
bool mentionsID(const Matcher::Builder& builder, const ItemPath& folder,
                const std::unordered_set<std::string>& identifiers);

} // namespace uninstall::finders
