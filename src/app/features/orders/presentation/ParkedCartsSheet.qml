import QtQuick
import QtQuick.Controls
import Velmora

// The parked carts sheet, at most 80 % of the window's height.
VoSheet {
    id: sheet
    parent: Overlay.overlay
    Loader {
        id: content
        active: sheet.visible
        width: sheet.width
        sourceComponent: ParkedCartsSheetContent {
            width: sheet.width
            maxHeight: (sheet.parent ? sheet.parent.height : 800) * 0.8
            onRecalled: {
                sheet.close()
                AppNotices.show(sheet.parent, Tr.t("hold.recalled"), {kind: "success"})
            }
        }
    }
}
