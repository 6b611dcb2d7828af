import QtQuick
import Velmora

PlaceholderPage {
    pageName: "LayoutScreen"
    titleAr: "نقطة البيع"
    titleEn: "Point of sale"
}
