import QtQuick
import Velmora

// "/branchSelectionScreen": the branch this till serves, chosen once after
// sign-in. No back control, and the system back does not leave it.
FocusScope {
    id: page
    objectName: "page.BranchSelectionScreen"
    readonly property bool backAllowed: false
    focus: true
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Back || event.key === Qt.Key_Escape) event.accepted = true
    }

    PinFrame {
        id: frame
        anchors.fill: parent
        title: Tr.t("Select a branch")
        contentWidth: 640
        // The list scrolls by itself: the frame's column only sizes it.
        BranchList {
            objectName: "branch.host"
            width: parent.width
            height: Math.max(200, page.height - 56 - 48)
            onSelected: if (AppRouter) AppRouter.go("/layoutScreen")
        }
    }
}
