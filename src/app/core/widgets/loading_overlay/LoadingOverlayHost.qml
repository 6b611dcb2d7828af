import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Velmora.Core

// Hosts the app-wide loading overlay over the page it wraps: while the
// `overlay` it is given (the app shell gives the till's LoadingOverlay) is
// held, a dimmed barrier with the app's spinner covers the page and takes its
// taps, wheel and keys, so nothing is started twice while the work runs.
// `shown` may be bound instead, for a host of its own.
Item {
    id: host
    objectName: "loadingOverlayHost"
    default property alias content: holder.data
    property QtObject overlay: null
    property bool shown: overlay ? overlay.visible : false

    Item {
        id: holder
        anchors.fill: parent
        // Keys stop at the barrier too: the covered page is disabled, and the
        // field that had the focus gets it back when the overlay goes.
        enabled: !host.covered
    }
    // Follows `shown`, set only once the focus has been noted.
    property bool covered: false
    Component.onCompleted: covered = shown
    property Item focusBeforeCover: null
    function inPage(item) {
        for (let p = item; p; p = p.parent)
            if (p === holder) return true
        return false
    }
    onShownChanged: {
        if (shown) {
            const f = host.Window.activeFocusItem
            host.focusBeforeCover = host.inPage(f) ? f : null
            host.covered = true
        } else {
            host.covered = false
            if (host.focusBeforeCover) host.focusBeforeCover.forceActiveFocus()
            host.focusBeforeCover = null
        }
    }

    Rectangle {
        id: barrier
        objectName: "loadingOverlay"
        anchors.fill: parent
        visible: opacity > 0
        opacity: host.covered ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 150 } }
        color: ColorManager.isBlack ? "#B3000000" : "#66000000"
        Accessible.role: Accessible.Animation
        Accessible.name: Tr.t("loadingOverlay.label")
        Accessible.ignored: !host.covered

        MouseArea {
            objectName: "loadingOverlay.barrier"
            anchors.fill: parent
            enabled: host.covered
            hoverEnabled: true
            preventStealing: true
            acceptedButtons: Qt.AllButtons
            onWheel: (wheel) => wheel.accepted = true
        }

        Rectangle {
            anchors.centerIn: parent
            width: 88; height: 88; radius: 20
            color: ColorManager.isBlack ? "#1A1A1A" : ColorManager.isDark ? "#1E293B" : "white"
            AppLoadingIndicator {
                objectName: "loadingOverlay.spinner"
                anchors.centerIn: parent
                width: 48; height: 48
                visible: barrier.visible
            }
        }
    }
}
