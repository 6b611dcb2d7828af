import QtQuick
import Velmora

PlaceholderPage {
    pageName: "ShiftConsolePage"
    titleAr: "الوردية"
    titleEn: "Shift"
    // True only when opened from the shift-required prompt.
    property bool fromShiftPrompt: false
}
