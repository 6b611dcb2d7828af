import QtQuick
import Velmora

PlaceholderPage {
    pageName: "ScaleSettingsScreen"
    titleKey: "placeholder.scaleSettings"
}
