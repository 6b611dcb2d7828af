import QtQuick
import Velmora

// The small "needs a manager" hint beside a protected control: a lock and
// its words in the muted text colour. It takes no input.
Row {
    id: hint
    objectName: "managerLockHint"
    readonly property color muted: PosThemeController.isBlack ? "#B8B8B8" : PosThemeController.isDark ? "#B6C2D9" : "#475569"
    spacing: 4
    Accessible.role: Accessible.StaticText
    Accessible.name: words.text
    KitIcon { width: 16; height: 16; name: "lock"; color: hint.muted; anchors.verticalCenter: parent.verticalCenter }
    Text {
        id: words
        text: Tr.t("managerGate.hint")
        color: hint.muted
        font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.DemiBold
        anchors.verticalCenter: parent.verticalCenter
    }
}
