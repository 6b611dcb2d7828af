import QtQuick
import Velmora

PlaceholderPage {
    pageName: "ScaleSettingsScreen"
    titleAr: "إعدادات الميزان"
    titleEn: "Scale settings"
}
