import QtQuick
import QtQuick.Controls
import Velmora

// Three slides about the till; Skip or "Get Started" records that onboarding
// is complete and goes to the main screen.
Rectangle {
    id: page
    objectName: "page.OnboardingScreen"
    color: VoDialogKit.colors.dark ? AppTokens.canvas : "white"
    LayoutMirroring.enabled: I18n.isRtl
    LayoutMirroring.childrenInherit: true

    readonly property real s: Math.max(0.8, Math.min(1.4, ScreenUtil.scaleRadius > 0 ? ScreenUtil.scaleRadius : 1))
    readonly property color primary: ColorManager.blueMainColor

    OnboardingViewModel { id: vm; router: AppRouter; http: HttpHelper; prefs: Prefs }
    Connections {
        target: vm
        function onChanged() { if (pager.currentIndex !== vm.index) pager.setCurrentIndex(vm.index) }
    }

    SwipeView {
        id: pager
        objectName: "onboarding.pager"
        anchors.top: skip.bottom
        anchors.bottom: bottomBar.top
        anchors.left: parent.left
        anchors.right: parent.right
        interactive: !vm.finishing
        onCurrentIndexChanged: vm.index = currentIndex
        Component.onCompleted: {
            contentItem.highlightMoveDuration = 300
            contentItem.highlightMoveVelocity = -1
        }

        Repeater {
            model: vm.slides
            Item {
                id: slide
                required property string icon
                required property string title
                required property string body
                required property int index
                Flickable {
                    id: slideScroll
                    anchors.fill: parent
                    contentHeight: Math.max(height, slideColumn.implicitHeight + 48 * page.s)
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true
                    Column {
                        id: slideColumn
                        objectName: "onboarding.slide" + index
                        width: Math.min(slideScroll.width - 48 * page.s, 560 * page.s)
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: Math.max(24 * page.s, (slideScroll.height - implicitHeight) / 2)
                        Rectangle {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 150 * page.s; height: width; radius: width / 2
                            color: Qt.rgba(page.primary.r, page.primary.g, page.primary.b, 0.08)
                            SigninIcon { anchors.centerIn: parent; width: 72 * page.s; height: width; name: slide.icon; color: page.primary }
                        }
                        Item { width: 1; height: 40 * page.s }
                        Text {
                            width: parent.width
                            text: Tr.t(slide.title)
                            wrapMode: Text.Wrap
                            horizontalAlignment: Text.AlignHCenter
                            color: ColorManager.darkTextColor
                            font.family: "Cairo"; font.pixelSize: 24 * page.s; font.weight: Font.ExtraBold
                        }
                        Item { width: 1; height: 16 * page.s }
                        Text {
                            width: parent.width
                            text: Tr.t(slide.body)
                            wrapMode: Text.Wrap
                            horizontalAlignment: Text.AlignHCenter
                            lineHeightMode: Text.FixedHeight
                            lineHeight: Math.round(font.pixelSize * 1.5)
                            color: AppTokens.inkMuted
                            font.family: "Cairo"; font.pixelSize: 15 * page.s
                        }
                    }
                }
            }
        }
    }

    Item {
        id: skip
        objectName: "onboarding.skip"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 12 * page.s
        width: skipText.implicitWidth + 32 * page.s
        height: 48 * page.s
        enabled: !vm.last && !vm.finishing
        opacity: vm.last ? 0 : (vm.finishing ? 0.5 : 1)
        Behavior on opacity { NumberAnimation { duration: 200 } }
        Accessible.role: Accessible.Button
        Accessible.name: skipText.text
        Text {
            id: skipText
            anchors.centerIn: parent
            text: Tr.t("Skip")
            color: page.primary
            font.family: "Cairo"; font.pixelSize: 16 * page.s; font.weight: Font.Bold
        }
        MouseArea { anchors.fill: parent; enabled: skip.enabled; onClicked: vm.finish() }
    }

    Column {
        id: bottomBar
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24 * page.s
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 32 * page.s, 640 * page.s)
        spacing: 24 * page.s

        Row {
            objectName: "onboarding.dots"
            anchors.horizontalCenter: parent.horizontalCenter
            LayoutMirroring.enabled: I18n.isRtl
            Repeater {
                model: vm.count
                Item {
                    required property int index
                    width: dot.width + 8; height: 8
                    Rectangle {
                        id: dot
                        x: 4
                        width: index === vm.index ? 22 : 8; height: 8; radius: 4
                        color: index === vm.index ? page.primary : Qt.rgba(page.primary.r, page.primary.g, page.primary.b, 0.25)
                        Behavior on width { NumberAnimation { duration: 250 } }
                        Behavior on color { ColorAnimation { duration: 250 } }
                    }
                }
            }
        }
        Row {
            width: parent.width
            height: 54 * page.s
            Item {
                width: 88 * page.s; height: parent.height
                Item {
                    objectName: "onboarding.back"
                    visible: vm.index > 0
                    anchors.fill: parent
                    enabled: !vm.finishing
                    opacity: enabled ? 1 : 0.5
                    Accessible.role: Accessible.Button
                    Accessible.name: backText.text
                    Text {
                        id: backText
                        anchors.centerIn: parent
                        text: Tr.t("Back")
                        color: page.primary
                        font.family: "Cairo"; font.pixelSize: 16 * page.s; font.weight: Font.Bold
                    }
                    MouseArea { anchors.fill: parent; enabled: parent.enabled; onClicked: vm.back() }
                }
            }
            Rectangle {
                objectName: "onboarding.next"
                width: parent.width - 176 * page.s
                height: parent.height
                radius: 14 * page.s
                color: vm.finishing ? Qt.rgba(page.primary.r, page.primary.g, page.primary.b, 0.6) : page.primary
                Accessible.role: Accessible.Button
                Accessible.name: nextText.text
                Text {
                    id: nextText
                    anchors.centerIn: parent
                    visible: !vm.finishing
                    text: vm.last ? Tr.t("Get Started") : Tr.t("Next")
                    color: "white"
                    font.family: "Cairo"; font.pixelSize: 17 * page.s; font.weight: Font.ExtraBold
                }
                SigninSpinner { anchors.centerIn: parent; visible: vm.finishing; width: 22; height: 22; color: "white" }
                MouseArea { anchors.fill: parent; enabled: !vm.finishing; onClicked: vm.next() }
            }
            Item { width: 88 * page.s; height: parent.height }
        }
    }
}
