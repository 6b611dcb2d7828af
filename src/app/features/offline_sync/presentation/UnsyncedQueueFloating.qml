import QtQuick
import Velmora

// The strip's floating form: when nothing is unsynced, the sync status
// button over the page (shown while an upload runs, or for the review
// banner and the other-store pill).
SyncStatusButton {
    objectName: "pos-unsynced-floating"
    property bool stripShown: !!model && model.stripShown
    showButton: true
    visible: !stripShown && (buttonShown || reviewShown || pillShown)
}
