import QtQuick
import QtQuick.Controls
import Velmora.Core

// The app's centred spinner in the theme primary.
Item {
    implicitWidth: 40; implicitHeight: 40
    BusyIndicator { anchors.centerIn: parent; running: parent.visible; palette.dark: ColorManager.blueMainColor }
}
