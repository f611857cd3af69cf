import QtQuick
import TessaryUI
import Uninstall

// The bar under the shown area: its line and main button, or while work runs there the busy line with
// its Stop. Everything comes from `bar`.
ActionBar {
    id: root

    required property FlowBarModel bar

    line: bar.line
    action: bar.action
    // A hidden bar answers no key: its Return would clash with the result screen's.
    actionEnabled: bar.actionEnabled && visible
    returnKey: bar.returnKey && visible
    busy: bar.busy.shown ? {
        "sentence": bar.busy.sentence,
        "value": bar.busy.known ? bar.busy.value : undefined,
        "stop": bar.busy.stops ? function() { root.bar.stop() } : null
    } : null
    run: function() { root.bar.run() }
}
