#pragma once

#include "platform/base/Bytes.h"
#include "platform/plist/Plist.h"

#include <string>

namespace testsupport {

/// The keyed archive (NSKeyedArchiver form) of a value, as a property-list dictionary that a test
/// may still alter: texts, numbers and data are stored plainly, dictionaries as NSDictionary and
/// arrays as NSArray objects; equal texts are stored once, and "$objects" starts with "$null".
platform::PlistDictionary keyedArchive(const platform::PlistValue& root);

/// The same archive as binary property-list bytes.
platform::Bytes keyedArchiveBytes(const platform::PlistValue& root);

/// An archive around an object table written as it is, "$null" included, and the root's reference.
platform::PlistDictionary archiveWithObjects(platform::PlistArray objects, platform::PlistUID root);

/// The entry of "$objects" that describes a class: its name, and it and NSObject as its chain of classes.
platform::PlistDictionary archivedClass(const std::string& name);

} // namespace testsupport
