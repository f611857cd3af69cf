// The launchd tool over a state file of loaded jobs: "loaded" lists one label a line. Only the
// logged-in user's GUI domain of this user is known ("gui/<uid>/<label>").
//
// print: exit 0 when the label is loaded, else 113 with launchd's complaint.
// bootout: by default removes a loaded job and exits 0, or exits 3 for one not loaded. The file
// "bootout" scripts it per label, one line each, fields separated by tabs:
// <label> <"remove" or "keep"> <exit status> [<complaint printed on standard error>].
// enable, disable: exit 0; the call is recorded like every other.

#include "FakeTool.h"

#include <algorithm>

namespace {

std::vector<std::string> split(const std::string& line, char separator)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t at; (at = line.find(separator, start)) != std::string::npos; start = at + 1)
        fields.push_back(line.substr(start, at - start));
    fields.push_back(line.substr(start));
    return fields;
}

} // namespace

int main(int argc, char** argv)
{
    const auto call = fake::begin(argc, argv);
    const auto& arguments = call.arguments;
    if (arguments.size() != 2) {
        fake::print(stderr, "Usage: launchctl <subcommand> ... | help [subcommand]\n");
        return 64;
    }
    const std::string& verb = arguments[0];
    const std::string domain = "gui/" + std::to_string(::getuid()) + "/";
    if (!arguments[1].starts_with(domain)) {
        fake::print(stderr, "Unrecognized target specifier.\n");
        return 125;
    }
    const std::string label = arguments[1].substr(domain.size());
    const auto loadedFile = call.folder / "loaded";
    auto loaded = fake::lines(loadedFile);
    const bool isLoaded = std::find(loaded.begin(), loaded.end(), label) != loaded.end();

    if (verb == "print") {
        if (isLoaded) {
            fake::print(stdout, arguments[1] + " = {\n\tstate = running\n}\n");
            return 0;
        }
        fake::print(stderr, "Could not find service \"" + label + "\" in domain for port\n");
        return 113;
    }
    if (verb == "enable" || verb == "disable")
        return 0;
    if (verb != "bootout") {
        fake::print(stderr, "Unrecognized subcommand: " + verb + "\n");
        return 64;
    }

    bool remove = isLoaded;
    int status = isLoaded ? 0 : 3;
    std::string complaint = isLoaded ? "" : "Boot-out failed: 3: No such process";
    for (const auto& line : fake::lines(call.folder / "bootout")) {
        const auto fields = split(line, '\t');
        if (fields.size() < 3 || fields[0] != label)
            continue;
        remove = fields[1] == "remove";
        status = std::stoi(fields[2]);
        complaint = fields.size() > 3 ? fields[3] : "";
    }
    if (remove && isLoaded) {
        std::string kept;
        for (const auto& other : loaded)
            if (other != label)
                kept += other + "\n";
        fake::write(loadedFile, kept);
    }
    if (!complaint.empty())
        fake::print(stderr, complaint + "\n");
    return status;
}
