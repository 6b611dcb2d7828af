import QtQuick
import Velmora

// The root of the UI. Until the start-up has mounted the app it shows the
// splash background; then the application shell (every page inside the
// wrapper chain); and when a start-up step failed, the fatal-error page with
// its retry instead of an empty window.
Rectangle {
    id: root
    objectName: "appRoot"
    color: "#0B2265"

    LayoutMirroring.enabled: I18n.isRtl
    LayoutMirroring.childrenInherit: true
    readonly property bool rightToLeft: LayoutMirroring.enabled

    function reportSize() { ScreenUtil.setWindowSize(width, height) }
    onWidthChanged: reportSize()
    onHeightChanged: reportSize()
    Component.onCompleted: reportSize()

    Loader {
        id: content
        objectName: "appRoot.content"
        anchors.fill: parent
        sourceComponent: AppRoot.phase === AppRoot.Mounted ? shellComponent
                       : AppRoot.phase === AppRoot.Failed ? failureComponent : null
    }

    Component {
        id: shellComponent
        AppShell {}
    }
    Component {
        id: failureComponent
        StartupFailurePage { appRoot: AppRoot }
    }
}
