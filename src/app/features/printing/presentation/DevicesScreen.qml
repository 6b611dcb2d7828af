import QtQuick
import Velmora

PlaceholderPage {
    pageName: "DevicesScreen"
    titleAr: "الأجهزة"
    titleEn: "Devices"
}
