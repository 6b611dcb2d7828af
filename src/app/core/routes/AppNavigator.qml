import QtQuick
import QtQuick.Controls
import Velmora.Core

// The root navigator: a StackView that mirrors AppRouter's stack.
StackView {
    id: nav
    objectName: "rootNavigator"

    function apply(op, entry) {
        switch (op) {
        case "reset":
            nav.clear(StackView.Immediate)
            nav.push(entry.source, entry.properties, StackView.Immediate)
            break
        case "push":
            nav.push(entry.source, entry.properties, StackView.Immediate)
            break
        case "replace":
            nav.replace(entry.source, entry.properties, StackView.Immediate)
            break
        case "pop":
            nav.pop(StackView.Immediate)
            break
        }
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
