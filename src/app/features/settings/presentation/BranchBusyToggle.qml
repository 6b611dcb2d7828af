import QtQuick
import Velmora

// The pause control for online orders. Small form: the card's place in the
// busy sheet; the settings screen brings the pause and resume actions, which
// call BusyChipPeers.refresh when they succeed.
Rectangle {
    objectName: "branchBusyToggle"
    implicitHeight: 0
    visible: false
    color: "transparent"
}
