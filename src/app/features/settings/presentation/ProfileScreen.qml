import QtQuick
import Velmora

PlaceholderPage {
    pageName: "ProfileScreen"
    titleAr: "الملف الشخصي"
    titleEn: "Profile"
}
