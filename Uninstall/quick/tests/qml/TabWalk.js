.pragma library

// A walk of a window with Tab, as a keyboard user makes it with a screen reader reading the focus: the
// stops it reaches, each as the screen reader reads it, and the check that they are every control the
// window shows that acts, in its reading order, each named and on screen.

// Presses `press` (one Tab) until the keyboard comes back to the first stop, at most `limit` times, and
// reads each stop with `reader` (the `FocusWalk` singleton): `{ name, stop, role, shown, objectName }`, or a
// stop of no item when nothing has the keyboard.
function walk(press, reader, view, limit) {
    const stops = []
    let first = null
    for (let count = 0; count < (limit || 80); ++count) {
        press()
        const item = reader.focused(view)
        if (item !== null && item === first)
            return stops
        if (first === null)
            first = item
        stops.push(item !== null ? reader.read(item) : { name: "", stop: "", stopObjectName: "", role: "none", shown: false, objectName: "" })
    }
    return stops
}

// The stops' names: a list's own where a row of it has the keyboard.
function names(stops) {
    return stops.map((stop) => stop.stop)
}

// The stops as a walk from the first control of `controls`: a cycle read from wherever the keyboard was.
function fromFirst(stops, controls) {
    const at = controls.length > 0 ? stops.findIndex((stop) => stop.stopObjectName === controls[0].objectName) : 0
    return at <= 0 ? stops : stops.slice(at).concat(stops.slice(0, at))
}

// Walks `view` and checks every stop is a named item on screen, and that the stops are the controls
// that act `view` shows, in their order (`arrowed`: the stops whose insides the arrows reach). Returns the
// names of the stops, from the first control on. `press` presses Tab in a window other than the test's;
// the controls named in `through` are reached through another control of their row, and left out.
function check(test, reader, view, arrowed, press, through) {
    reader.listen()
    // A turn of the event loop for the controls to take the roles the screen reader reads.
    test.wait(0)
    const controls = reader.controls(view, arrowed).filter((control) => !(through || []).includes(control.objectName))
    const stops = fromFirst(walk(press || (() => test.keyClick(Qt.Key_Tab)), reader, view), controls)
    reader.stopListening()
    for (const stop of stops) {
        test.verify(stop.objectName !== "" || stop.role !== "none", "a stop with nothing focused: " + JSON.stringify(stop))
        test.verify(stop.name !== "", "a stop without a name: " + JSON.stringify(stop))
        test.verify(stop.shown, "a stop that is not on screen: " + JSON.stringify(stop))
    }
    test.compare(names(stops), controls.map((control) => control.name), "the stops are the controls shown, in their order")
    return names(stops)
}
