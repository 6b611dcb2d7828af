import QtQuick
import Velmora

PlaceholderPage {
    pageName: "BranchSelectionScreen"
    titleAr: "اختيار الفرع"
    titleEn: "Choose a branch"
}
