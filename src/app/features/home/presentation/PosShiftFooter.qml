import QtQuick
import Velmora

// Stand-in until the account footer lands.
Item {
    property bool compact: false
    signal navigate()
    implicitWidth: compact ? 76 : 260
    implicitHeight: compact ? 56 : 64
}
