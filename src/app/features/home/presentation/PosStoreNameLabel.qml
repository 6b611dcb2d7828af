import QtQuick
import Velmora

// The store's name, when the theme puts it in the header; no space without.
Text {
    id: label
    property color textColor: PosNavColors.text
    property real size: 15
    objectName: "pos-header-store-name"
    text: MainScreenParts ? (I18n.revision >= 0 ? MainScreenParts.storeName : "") : ""
    visible: text !== ""
    color: textColor
    font.family: "Cairo"
    font.pixelSize: size
    font.weight: Font.ExtraBold
    elide: Text.ElideRight
    maximumLineCount: 1
    Accessible.role: Accessible.Heading
}
