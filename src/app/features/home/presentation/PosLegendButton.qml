import QtQuick
import Velmora

// Stand-in until the icon guide button lands.
Item {
    property bool compact: false
    implicitWidth: 40
    implicitHeight: 40
}
