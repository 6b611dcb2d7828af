import QtQuick
import Velmora

// Stand-in until the quick sound button lands.
Item {
    property bool compact: false
    implicitWidth: 40
    implicitHeight: 40
}
