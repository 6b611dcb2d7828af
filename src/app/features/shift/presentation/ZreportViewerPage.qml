import QtQuick
import Velmora

PlaceholderPage {
    pageName: "ZreportViewerPage"
    titleAr: "تقرير Z"
    titleEn: "Z report"
    // The navigation's extra map (empty when none was given).
    property var report: ({})
}
