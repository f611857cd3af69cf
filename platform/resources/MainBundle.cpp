/*
 * Locates and reads the information dictionary of the running program or of another bundle. The
 * path comes from the executable's own location, and the reading goes through informationAt, where
 * an unreadable file, bad property-list bytes and a non-dictionary root all end as nothing.
 */
#include "platform/resources/MainBundle.h"

#include "platform/files/Files.h"
#include "platform/resources/ResourceBundle.h"
#include "platform/system/ProcessInfo.h"

namespace platform {

std::string mainBundleInformationPath()
{
    const std::string program = process::executablePath();
    if (program.empty())
        return {};
    const std::string bundle = bundleFolderOf(program);
    // "/opt/X.app/Contents/MacOS/x" yields the bundle "/opt/X.app" and so
    // "/opt/X.app/Contents/Info.plist"; "/opt/tool" yields "/opt/Info.plist".
    const bool isApp = bundle.size() > 4 && bundle.compare(bundle.size() - 4, 4, ".app") == 0;
    return bundle + (isApp ? "/Contents/Info.plist" : "/Info.plist");
}

std::optional<PlistDictionary> mainBundleInformation()
{
    const std::string path = mainBundleInformationPath();
    if (path.empty())
        return std::nullopt;
    return informationAt(path);
}

std::optional<PlistDictionary> informationAt(const std::string& path)
{
    auto data = files::read(path);
    if (!data)
        return std::nullopt;
    auto value = plist::parse(data.value());
    if (!value || !value->dictionary())
        return std::nullopt;
    return *value->dictionary();
}

std::optional<std::string> bundleProgramName(const std::string& informationPath)
{
    // The name found below points into this dictionary, so the dictionary has to live until the
    // name is copied out.
    const auto information = informationAt(informationPath);
    const std::string* name = information ? plist::string(*information, "CFBundleExecutable") : nullptr;
    if (!name || name->empty() || *name == "." || *name == ".." || name->find('/') != std::string::npos)
        return std::nullopt;
    return *name;
}

} // namespace platform
