import QtQuick
import QtQuick.Controls
import Velmora.Core

// The root navigator: a StackView that mirrors AppRouter's stack.
StackView {
    id: nav
    objectName: "rootNavigator"

    // A page made ahead of its showing, off the frames' time (the splash has
    // the page it goes on to made while its animation plays), so that the
    // move to it waits for nothing: {source, key, properties, component,
    // incubator}.
    property var prepared: null

    function prepare(source, properties) {
        if (prepared || source.toString() === "") return
        prepared = { source: source.toString(), key: JSON.stringify(properties || {}), properties: properties || {},
                     component: Qt.createComponent(source, Component.Asynchronous), incubator: null, waiting: false }
        if (prepared.component.status === Component.Loading) {
            prepared.waiting = true
            prepared.component.statusChanged.connect(nav.incubatePrepared)
        } else {
            incubatePrepared()
        }
    }
    // Forgets the page made ahead and stops waiting for its file.
    function dropPrepared() {
        const ahead = prepared
        prepared = null
        if (ahead && ahead.waiting) {
            ahead.waiting = false
            ahead.component.statusChanged.disconnect(nav.incubatePrepared)
        }
        return ahead
    }
    Component.onDestruction: dropPrepared()
    function incubatePrepared() {
        const ahead = prepared
        if (!ahead || ahead.component.status === Component.Loading) return
        if (ahead.waiting) {
            ahead.waiting = false
            ahead.component.statusChanged.disconnect(nav.incubatePrepared)
        }
        if (ahead.component.status === Component.Ready && !ahead.incubator)
            ahead.incubator = ahead.component.incubateObject(nav, Object.assign({ visible: false }, ahead.properties,
                                                                                { width: nav.width, height: nav.height }))
    }
    // The page made ahead for the entry (finished now if it is not yet), or
    // null; a page made for another entry is let go.
    function takePrepared(entry) {
        const ahead = dropPrepared()
        if (!ahead || !ahead.incubator) return null
        const incubator = ahead.incubator
        if (incubator.status === Component.Loading) incubator.forceCompletion()
        const item = incubator.object
        if (!item) return null
        if (ahead.source !== entry.source.toString() || ahead.key !== JSON.stringify(entry.properties || {})) {
            item.destroy()
            return null
        }
        // Made at the navigator's size, so that its layout is done before it
        // shows; from now on it follows the navigator as every page does.
        item.width = Qt.binding(function() { return nav.width })
        item.height = Qt.binding(function() { return nav.height })
        madeAhead = madeAhead.concat([item])
        return item
    }
    // StackView leaves the items it is handed to whoever made them: a page
    // made ahead goes once the stack no longer holds it, as a page made from
    // its source does.
    property var madeAhead: []
    function releaseLeftPages() {
        madeAhead = madeAhead.filter(function(item) {
            if (nav.find(function(shown) { return shown === item }, StackView.DontLoad)) return true
            item.destroy()
            return false
        })
    }
    function show(entry, how) {
        const item = takePrepared(entry)
        how(item ? item : entry.source, item ? undefined : entry.properties)
    }

    function apply(op, entry) {
        switch (op) {
        case "reset":
            nav.clear(StackView.Immediate)
            nav.show(entry, function(page, properties) { nav.push(page, properties, StackView.Immediate) })
            break
        case "push":
            nav.show(entry, function(page, properties) { nav.push(page, properties, StackView.Immediate) })
            break
        case "replace":
            nav.show(entry, function(page, properties) { nav.replace(page, properties, StackView.Immediate) })
            break
        case "pop":
            nav.pop(StackView.Immediate)
            break
        }
        if (madeAhead.length > 0) releaseLeftPages()
    }

    Connections {
        target: AppRouter
        function onStackOperation(op, entry) { nav.apply(op, entry) }
    }

    Component.onCompleted: {
        AppRouter.attachNavigator(nav)
        const stack = AppRouter.stackForView()
        for (let i = 0; i < stack.length; ++i)
            nav.push(stack[i].source, stack[i].properties, StackView.Immediate)
    }
}
