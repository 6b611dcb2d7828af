import QtQuick
import Velmora

PlaceholderPage {
    pageName: "DeviceInfoScreen"
    titleAr: "معلومات الجهاز"
    titleEn: "Device info"
}
