#pragma once

#include "TessaryKit/selection/TickState.h"
#include "UninstallCore/match/Match.h"
#include "UninstallCore/paths/ItemPath.h"
#include "UninstallCore/removal/RemovalSummary.h"

#include <cstdint>
#include <string>
#include <vector>

namespace uninstall {

class UninstallModel;

namespace views {

/// The folder an item lies in, with the home folder shortened: "~" for home itself, "~/" and the parts
/// below it inside home, the full path elsewhere.
std::string folderText(const ItemPath& item, const ItemPath& home);

/// The name of the plan's first app, empty without one: what the lists' texts call the app.
std::string planAppName(const RemovalSummary& summary);

/// What a kind's row shows.
struct KindRowFacts {
    std::string title = {};
    std::string count = {};
    std::string size = {};
    tessary::TickState state = tessary::TickState::off;
    std::string spoken = {};
    friend bool operator==(const KindRowFacts&, const KindRowFacts&) = default;
};
KindRowFacts kindRow(const RemovalSummary::KindLine& line);

/// What a click on a kind's box asks for all its files: a fully ticked kind unticks, any other ticks.
bool kindBoxTicks(tessary::TickState state);
/// Hands a click on a kind's box to the model for every file of the kind.
void toggleKind(UninstallModel& model, const RemovalSummary::KindLine& line);

/// What one file's row shows and does.
struct FileRowFacts {
    ItemPath path = {};
    std::string name = {};
    std::string folder = {};
    bool ticked = false;
    /// Kept and information-only items cannot be ticked.
    bool tickable = false;
    /// Moving it asks for a password: the lock and its tip.
    bool needsRoot = false;
    std::string size = {};
    /// The folder and why the item belongs to the app.
    std::string tip = {};
    std::string spokenName = {};
    std::string spokenValue = {};
    friend bool operator==(const FileRowFacts&, const FileRowFacts&) = default;
};
FileRowFacts fileRow(const Match& match, const RemovalSummary& summary, const ItemPath& home);

/// The file row's Tick, from its box or a screen reader: flips the item's tick in the plan, and does
/// nothing for an item that cannot be ticked.
void tickFile(UninstallModel& model, const Match& match, bool ticked);

/// One row of what stays.
struct StaysRowFacts {
    ItemPath path = {};
    std::string name = {};
    std::string reason = {};
    std::string folder = {};
    /// "Remove It Too": installer records only.
    bool removeToo = false;
    friend bool operator==(const StaysRowFacts&, const StaysRowFacts&) = default;
};
StaysRowFacts staysRow(const Match& match, const RemovalSummary& summary, const ItemPath& home);

/// "See what's removed" or "Hide what's removed".
std::string removedTitle(bool open);
/// "What stays (n)", counting the items without the login-item line.
std::string staysTitle(const RemovalSummary& summary);
/// Whether the disclosure of what stays shows: an item stays, or only the login-item line does.
bool staysShown(const RemovalSummary& summary);

} // namespace views
} // namespace uninstall
