#pragma once

#include "UninstallCore/receipts/Receipt.h"
#include "platform/base/Bytes.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace uninstall {

/// The installer receipts of the Mac, read through the system's package tool: which packages an
/// installer put on the disk, where, at which version and with which files. Every call starts the
/// tool afresh and blocks until it ends; there is no time limit. Nothing fails loudly: a tool that
/// will not start or a package it will not describe makes the answer smaller.
class PkgUtil {
public:
    static constexpr const char* defaultTool = "/usr/sbin/pkgutil";

    /// What the tool writes to standard output for the arguments.
    using Runner = std::function<platform::Bytes(const std::vector<std::string>& arguments)>;

    explicit PkgUtil(std::string tool = defaultTool);

    /// The tool's answers given by `runner` instead of a run of the tool, read the same way.
    explicit PkgUtil(Runner runner);

    /// Every package in the order the tool lists them, Apple's own ("com.apple.") left out, each with
    /// its receipt; a package the tool cannot describe is skipped. One run to list and two per package.
    std::vector<Receipt> packages() const;
    /// The receipt of one package; nothing when the tool's description of it is not a property-list
    /// dictionary, or one of its texts is not UTF-8. Its record file is "/var/db/receipts/<id>.plist",
    /// known only for an identifier that is a plain item name (`isItemName`).
    std::optional<Receipt> info(const std::string& id) const;
    /// What the tool writes to standard output for the arguments, its errors dropped and its exit
    /// status not looked at; empty when it cannot be started.
    platform::Bytes run(const std::vector<std::string>& arguments) const;

private:
    Runner runner_;
};

} // namespace uninstall
