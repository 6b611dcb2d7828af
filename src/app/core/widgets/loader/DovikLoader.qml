import QtQuick
import QtQuick.Shapes
import Velmora.Core

// The brand loader of the splash screen (56 x 56): the animated mark, a note
// after 3 s that the app is still getting ready, and after 8 s without a
// connection a note that the app goes on with the last saved data and a
// "Try again" button, which emits retry(). White on the dark splash.
Column {
    id: loader
    objectName: "dovikLoader"
    signal retry()

    readonly property alias slow: st.slow
    readonly property alias offline: st.offline
    readonly property alias message: st.message
    // Still frames and no spinning, as the platform asks (the splash gives
    // AppRoot.animationsDisabled).
    property bool animationsDisabled: false

    spacing: 0
    Accessible.role: Accessible.AlertMessage
    Accessible.name: st.accessibleLabel

    DovikLoaderState {
        id: st
        onRetryRequested: loader.retry()
    }

    Item {
        id: box
        objectName: "dovikLoader.box"
        anchors.horizontalCenter: parent.horizontalCenter
        width: 56
        height: 56

        Loader {
            id: lottie
            anchors.fill: parent
            active: st.animationAvailable
            source: "DovikLottie.qml"
            onLoaded: {
                item.animationsDisabled = Qt.binding(() => loader.animationsDisabled)
                item.animationSource = st.animationSource
            }
        }

        // Stands in when the animation is not available.
        // Qt 6.4's software Shape keeps the node it drew last; taken out of its
        // window and put back (a closed popup opened again), it may be given a new
        // node at the old one's address and fill a list that new node lacks. A
        // Shape made anew each time it is in a window has no old node.
        Loader {
            anchors.centerIn: parent
            active: Window.window !== null
            sourceComponent: Shape {
                id: spinner
                objectName: "dovikLoader.spinner"
                width: 36
                height: 36
                visible: lottie.status !== Loader.Ready || !lottie.item || lottie.item.failed
                layer.enabled: true
                layer.samples: 4
                ShapePath {
                    strokeColor: "#FFFFFF"
                    strokeWidth: 2.4
                    fillColor: "transparent"
                    capStyle: ShapePath.RoundCap
                    PathAngleArc {
                        centerX: 18; centerY: 18
                        radiusX: 16; radiusY: 16
                        startAngle: 0
                        sweepAngle: 270
                    }
                }
                RotationAnimator on rotation {
                    from: 0; to: 360
                    duration: 900
                    loops: Animation.Infinite
                    running: spinner.visible && !loader.animationsDisabled
                }
            }
        }
    }

    Item {
        id: messageBox
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.max(messageText.implicitWidth, 1)
        height: st.message === "" ? 0 : messageText.implicitHeight + 12
        clip: true
        Behavior on height { NumberAnimation { duration: 200 } }

        Text {
            id: messageText
            objectName: "dovikLoader.message"
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            text: st.message
            horizontalAlignment: Text.AlignHCenter
            color: "#CCFFFFFF"
            font.family: "Cairo"
            font.pixelSize: 16
            font.weight: Font.DemiBold
        }
    }

    Item {
        width: 1
        height: st.offline ? 12 : 0
    }

    Rectangle {
        id: retryButton
        objectName: "dovikLoader.retry"
        visible: st.offline
        anchors.horizontalCenter: parent.horizontalCenter
        width: retryLabel.implicitWidth + 48
        height: 52
        radius: 12
        color: "transparent"
        border.color: "#FFFFFF"
        border.width: 1.5
        Accessible.role: Accessible.Button
        Accessible.name: retryLabel.text

        Text {
            id: retryLabel
            anchors.centerIn: parent
            text: st.retryLabel
            color: "#FFFFFF"
            font.family: "Cairo"
            font.pixelSize: 16
            font.bold: true
        }
        MouseArea {
            anchors.fill: parent
            onClicked: st.retry()
        }
    }
}
