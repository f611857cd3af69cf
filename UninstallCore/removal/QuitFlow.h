#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace uninstall {

/// The dialogue before a removal while apps that are about to go still run: which of them run, what
/// the user answered, and whether the removal may go on. A pure value: its owner shows the state,
/// passes the answers in, quits the apps itself and reports which are still open afterwards.
class QuitFlow {
public:
    class State {
    public:
        enum class Case : std::uint8_t {
            /// Apps run as the flow starts; the user has not answered yet.
            running,
            /// Apps are still open after an attempt to quit them, and the user did not skip them.
            stillRunning,
            /// The user answered; the owner is quitting the apps.
            waiting,
            /// Nothing that matters runs any more: the removal may go on.
            quit,
        };

        static State running(std::vector<std::string> names) { return State(Case::running, std::move(names)); }
        static State stillRunning(std::vector<std::string> names)
        {
            return State(Case::stillRunning, std::move(names));
        }
        static State waiting() { return State(Case::waiting, {}); }
        static State quit() { return State(Case::quit, {}); }

        Case kind() const { return case_; }
        /// The apps of `running` and `stillRunning`, in order; empty for the others.
        const std::vector<std::string>& names() const { return names_; }

        friend bool operator==(const State&, const State&) = default;

    private:
        State(Case kind, std::vector<std::string> names) : case_(kind), names_(std::move(names)) {}
        Case case_;
        std::vector<std::string> names_;
    };

    /// The user's answer.
    class Ask {
    public:
        enum class Case : std::uint8_t { skip, quit, forceQuit };

        /// Leave this app running.
        static Ask skip(std::string name) { return Ask(Case::skip, std::move(name)); }
        static Ask quit() { return Ask(Case::quit, {}); }
        static Ask forceQuit() { return Ask(Case::forceQuit, {}); }

        Case kind() const { return case_; }
        /// The app of `skip`; empty for the others.
        const std::string& name() const { return name_; }

        friend bool operator==(const Ask&, const Ask&) = default;

    private:
        Ask(Case kind, std::string name) : case_(kind), name_(std::move(name)) {}
        Case case_;
        std::string name_;
    };

    /// `running` with the names, or `quit` when there are none.
    explicit QuitFlow(std::vector<std::string> running);

    /// In any state: a skip is remembered and takes effect at the next update; quit and force quit
    /// start the wait, force quit for good.
    void answer(const Ask& ask);
    /// After an attempt to quit: the given names that were not skipped, in order, are still running;
    /// with none left the removal may go on.
    void update(const std::vector<std::string>& stillRunning);

    const State& state() const { return state_; }
    /// Only grows.
    const std::set<std::string>& skipped() const { return skipped_; }
    /// Never goes back.
    bool forced() const { return forced_; }

    friend bool operator==(const QuitFlow&, const QuitFlow&) = default;

private:
    State state_;
    std::set<std::string> skipped_;
    bool forced_ = false;
};

} // namespace uninstall
