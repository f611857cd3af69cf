/*
 * Turns a bundle's fixture JSON file into signature facts. The file system supplies the parsed
 * document, and small helpers each read one key and absorb a missing or mistyped value. The
 * signing state is not read but derived from the team and Apple values.
 */
#include "UninstallCore/signatures/SidecarSignatures.h"

#include "platform/json/JSON.h"

namespace uninstall {

using platform::JSON;

namespace {

std::optional<std::string> text(const JSON& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string())
        return std::nullopt;
    return found->get<std::string>();
}

// Only a JSON true counts: the number 1 or the text "true" gives false, because the type is tested
// before the value is taken.
bool flag(const JSON& object, const char* key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_boolean() && found->get<bool>();
}

/// The texts of an array of texts; empty for anything else, an array holding one non-text included.
std::vector<std::string> texts(const JSON& object, const char* key)
{
    std::vector<std::string> result;
    const auto found = object.find(key);
    if (found == object.end() || !found->is_array())
        return result;
    for (const auto& element : *found) {
        if (!element.is_string())
            return {};
        result.push_back(element.get<std::string>());
    }
    return result;
}

} // namespace

ItemPath SidecarSignatures::sidecar(const ItemPath& bundle)
{
    return bundle.appending({"Contents", "Resources", std::string(fileName)});
}

SignatureFacts SidecarSignatures::facts(const ItemPath& bundle) const
{
    const auto document = fs_->json(sidecar(bundle));
    if (!document || !document->is_object())
        return SignatureFacts::blank();
    SignatureFacts facts;
    facts.teamID = text(*document, "team");
    facts.isApple = flag(*document, "apple");
    facts.signer = text(*document, "signer");
    facts.notarized = flag(*document, "notarized");
    facts.groups = texts(*document, "groups");
    // Must follow the reads of teamID and isApple. {"signer": "X"} alone gives ad hoc, while
    // {"apple": true} alone gives signed.
    facts.state = !facts.teamID && !facts.isApple ? SignatureFacts::State::adHoc : SignatureFacts::State::signed_;
    return facts;
}

} // namespace uninstall
