import QtQuick
import Velmora

PlaceholderPage {
    pageName: "DevicesScreen"
    titleKey: "placeholder.devices"
}
