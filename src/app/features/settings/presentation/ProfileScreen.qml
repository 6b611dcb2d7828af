import QtQuick
import QtQuick.Controls
import Velmora

// The signed-in user and store of the cached sign-in.
PosFitPage {
    id: page
    objectName: "page.ProfileScreen"
    title: Tr.t("Profile")
    icon: "people"
    canPop: true
    onBackRequested: vm.back()
    bodyInset: ({left: 0, top: 0, right: 0, bottom: 16})
    LayoutMirroring.enabled: I18n.isRtl
    LayoutMirroring.childrenInherit: true

    ProfilePage {
        id: vm
        till: SettingsTill
    }

    component InfoRow: Item {
        property string icon
        property string label
        property string value
        property string valueName
        width: parent ? parent.width : 0
        height: 56
        KitIcon { id: mark; width: 18; height: 18; anchors.left: parent.left; anchors.verticalCenter: parent.verticalCenter; name: parent.icon; color: AppTokens.inkMuted }
        Column {
            anchors.left: mark.right; anchors.leftMargin: 12; anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            Text { width: parent.width; text: label; color: AppTokens.inkMuted; elide: Text.ElideRight
                   font.family: "Cairo"; font.pixelSize: 12; font.weight: Font.Medium }
            Text { objectName: valueName; width: parent.width; text: value; color: AppTokens.ink; elide: Text.ElideRight
                   font.family: "Cairo"; font.pixelSize: 15; font.weight: Font.DemiBold }
        }
    }
    component InfoCard: AppCard {
        property string heading
        property string mark
        default property alias rows: list.data
        width: Math.min(parent.width - 32, 720)
        height: list.height + 32
        anchors.horizontalCenter: parent.horizontalCenter
        Column {
            id: list
            width: parent.width
            // A column sets its children at its left edge in every language.
            Row {
                anchors.left: parent.left
                height: 40; spacing: 10
                KitIcon { width: 20; height: 20; anchors.verticalCenter: parent.verticalCenter; name: mark; color: AppTokens.brand }
                Text { anchors.verticalCenter: parent.verticalCenter; text: heading; color: AppTokens.ink
                       font.family: "Cairo"; font.pixelSize: 17; font.weight: Font.Bold }
            }
        }
    }

    Flickable {
        anchors.fill: parent
        contentHeight: content.height + 24
        clip: true
        Column {
            id: content
            width: parent.width
            spacing: 16
            Rectangle {
                width: parent.width
                height: 200
                radius: 24
                gradient: Gradient {
                    GradientStop { position: 0; color: AppTokens.brand }
                    GradientStop { position: 1; color: Qt.rgba(AppTokens.brand.r, AppTokens.brand.g, AppTokens.brand.b, 0.85) }
                }
                // Only the two bottom corners are round.
                Rectangle { width: parent.width; height: 24; color: AppTokens.brand }
                Column {
                    anchors.centerIn: parent
                    spacing: 6
                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 94; height: 94; radius: 47
                        gradient: Gradient {
                            GradientStop { position: 0; color: AppTokens.accent }
                            GradientStop { position: 1; color: AppTokens.brand }
                        }
                        VelAvatar {
                            anchors.centerIn: parent
                            width: 88; height: 88; size: 88
                            photoUrl: vm.avatarUrl
                            isDefault: vm.avatarIsDefault
                            initials: vm.initials
                            background: vm.avatarColor
                            foreground: vm.avatarTextColor
                            name: vm.name
                        }
                    }
                    Text { objectName: "profile-name"; anchors.horizontalCenter: parent.horizontalCenter; text: vm.name; color: "white"
                           font.family: "Cairo"; font.pixelSize: 22; font.weight: Font.Bold; elide: Text.ElideRight }
                    Text { anchors.horizontalCenter: parent.horizontalCenter; text: vm.email; color: Qt.rgba(1, 1, 1, 0.8)
                           font.family: "Cairo"; font.pixelSize: 14 }
                }
            }
            InfoCard {
                objectName: "profile-personal"
                heading: Tr.t("Personal Information")
                mark: "people"
                InfoRow { icon: "verified"; label: Tr.t("Name"); value: vm.nameValue; valueName: "profile-row-name" }
                InfoRow { icon: "inbox"; label: Tr.t("Email"); value: vm.emailValue; valueName: "profile-row-email" }
                InfoRow { icon: "point_of_sale"; label: Tr.t("Phone"); value: vm.phoneValue; valueName: "profile-row-phone" }
            }
            InfoCard {
                objectName: "profile-store"
                visible: vm.hasStore
                heading: Tr.t("Store Info")
                mark: "store"
                InfoRow { icon: "store"; label: Tr.t("Store Menu"); value: vm.storeName; valueName: "profile-row-store" }
                InfoRow { icon: "receipt"; label: Tr.t("VAT Number"); value: vm.storeVat; valueName: "profile-row-vat" }
            }
        }
    }
}
