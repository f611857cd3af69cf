#pragma once

#include "UninstallCore/catalog/AppIdentity.h"

#include <optional>
#include <string>
#include <string_view>

/// Who made an app, derived from what its bundle says: no bundle field names its maker. Pure text
/// functions, callable from any thread.
namespace uninstall::Maker {

/// The first of: the company of a "Developer ID Application: " signer (the text after it, cut before
/// its last " (" where the team identifier stands; possibly empty); "Apple" for Apple's own apps; the
/// holder named by the copyright; the signing team identifier. Nothing when none is there.
std::optional<std::string> name(const AppIdentity& app);

/// A copyright text reduced to the holder's name: without the words "Copyright" and "All rights
/// reserved", the marks "©", "(c)" and "(C)", years from 1900 to 2099 and year ranges, surrounding
/// punctuation and repeated white space. Nothing when less than two characters are left.
std::optional<std::string> cleanCopyright(std::string_view copyright);

} // namespace uninstall::Maker
