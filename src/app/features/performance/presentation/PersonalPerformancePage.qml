import QtQuick
import Velmora

PlaceholderPage {
    pageName: "PersonalPerformancePage"
    titleKey: "placeholder.performance"
}
