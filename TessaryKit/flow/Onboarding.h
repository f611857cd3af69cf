#pragma once

namespace tessary {

/// The step counter of a first-run guide.
struct Onboarding {
    enum class Outcome { moved, finished };

    /// The number of steps, at least 1.
    int steps = 1;
    /// The current step, counted from 0.
    int step = 0;

    /// A guide of n steps (one when n is below 1) at its first step.
    explicit Onboarding(int n) : steps(n > 1 ? n : 1) {}

    /// To the next step; `finished`, staying put, when this is the last.
    Outcome next();
    /// To the step before; the first stays the first.
    void back();

    friend bool operator==(const Onboarding&, const Onboarding&) = default;
};

} // namespace tessary
