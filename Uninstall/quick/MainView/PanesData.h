/*
 * Carries a set of panes to QML as a value of plain flags. The value is a copy that does not
 * follow later changes to the set, so a new one is made with of() whenever the panes are read
 * again.
 */
#pragma once

#include "Uninstall/views/MainView/Panes.h"

#include <QtQml/qqml.h>

namespace uninstall::quick {

/// One flag per pane of the window's area pane.
struct PanesData {
    Q_GADGET
    QML_VALUE_TYPE(panes)
    Q_PROPERTY(bool apps MEMBER apps)
    Q_PROPERTY(bool result MEMBER result)
    Q_PROPERTY(bool log MEMBER log)
    Q_PROPERTY(bool leftovers MEMBER leftovers)
    Q_PROPERTY(bool extensions MEMBER extensions)
    Q_PROPERTY(bool updates MEMBER updates)

public:
    bool apps = false;
    bool result = false;
    bool log = false;
    bool leftovers = false;
    bool extensions = false;
    bool updates = false;

    // A pane added to views::Pane needs a field, a property and a line here before QML can see it.
    static PanesData of(const views::PaneSet& panes)
    {
        return {.apps = panes.has(views::Pane::apps),
                .result = panes.has(views::Pane::result),
                .log = panes.has(views::Pane::log),
                .leftovers = panes.has(views::Pane::leftovers),
                .extensions = panes.has(views::Pane::extensions),
                .updates = panes.has(views::Pane::updates)};
    }

    bool operator==(const PanesData&) const = default;
};

} // namespace uninstall::quick
