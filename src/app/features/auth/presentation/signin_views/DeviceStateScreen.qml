import QtQuick
import Velmora

// Why this device cannot sign in (stopped, waiting for approval, sessions
// closed), the offline orders still kept, and the way back to sign-in.
Rectangle {
    id: screen
    property string kind: "pending"
    signal continued()

    objectName: "deviceState"
    color: AppTokens.canvas
    LayoutMirroring.enabled: I18n.isRtl
    LayoutMirroring.childrenInherit: true

    DeviceStateModel { id: model; kind: screen.kind; ports: SignInPorts }

    Flickable {
        id: scroll
        anchors.fill: parent
        anchors.margins: 24
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight)
        Item {
            width: scroll.width
            height: Math.max(scroll.height, column.implicitHeight)
            Column {
                id: column
                anchors.centerIn: parent
                width: Math.min(560, parent.width)
                spacing: 16
                Accessible.role: Accessible.StaticText
                Accessible.name: model.announcement

                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 88; height: 88; radius: 44
                    color: Qt.rgba(ColorManager.blueMainColor.r, ColorManager.blueMainColor.g, ColorManager.blueMainColor.b, 0.08)
                    SigninIcon { anchors.centerIn: parent; width: 44; height: 44; name: "lock"; color: ColorManager.blueMainColor }
                }
                Text {
                    objectName: "deviceState.title"
                    width: parent.width
                    text: model.title
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    color: VoDialogKit.colors.dark ? AppTokens.ink : ColorManager.blueMainColor
                    font.family: "Cairo"; font.pixelSize: 24; font.weight: Font.ExtraBold
                }
                Text {
                    objectName: "deviceState.body"
                    width: parent.width
                    text: model.body
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    color: AppTokens.inkMuted
                    font.family: "Cairo"; font.pixelSize: 16
                    lineHeightMode: Text.FixedHeight
                    lineHeight: Math.round(font.pixelSize * 1.4)
                }
                Rectangle {
                    objectName: "deviceState.keptNote"
                    visible: model.keptCount >= 1
                    width: parent.width
                    height: note.implicitHeight + 24
                    radius: 12
                    color: VoDialogKit.colors.dark ? "#3A2E0B" : "#FEF3C7"
                    border.width: 1
                    border.color: VoDialogKit.colors.dark ? "#A16207" : "#FCD34D"
                    Text {
                        id: note
                        x: 14; y: 12
                        width: parent.width - 28
                        text: model.keptNote
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                        color: AppTokens.warningInk
                        font.family: "Cairo"; font.pixelSize: 14; font.weight: Font.DemiBold
                    }
                }
                DeviceUnblockActions {
                    visible: model.showUnblock
                    width: parent.width
                    onPaired: screen.continued()
                }
                AuthPrimaryButton {
                    objectName: "deviceState.signIn"
                    width: parent.width
                    buttonHeight: 56
                    label: model.signInLabel
                    onClicked: screen.continued()
                }
            }
        }
    }
}
