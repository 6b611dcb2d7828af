import QtQuick
import Velmora

PlaceholderPage {
    pageName: "DeviceInfoScreen"
    titleKey: "placeholder.deviceInfo"
}
