import QtQuick
import Velmora

PlaceholderPage {
    pageName: "ZreportViewerPage"
    titleKey: "placeholder.zReport"
    // The navigation's extra map (empty when none was given).
    property var report: ({})
}
