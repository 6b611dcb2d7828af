import QtQuick
import Velmora

PlaceholderPage {
    pageName: "ShiftConsolePage"
    titleKey: "placeholder.shift"
    // True only when opened from the shift-required prompt.
    property bool fromShiftPrompt: false
}
