#pragma once

#include "UninstallCore/suggestions/Suggestion.h"

#include <vector>

namespace uninstall {

class UninstallModel;

/// The suggestion cards of the model's rows, hidden apps and running apps, with these leftover cards'
/// matches: the sure leftovers, and the other leftovers without them.
std::vector<Suggestion> suggestionCards(const UninstallModel& model, const MatchList& sure, const MatchList& other);

} // namespace uninstall
