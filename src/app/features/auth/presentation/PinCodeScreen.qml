import QtQuick
import Velmora

PlaceholderPage {
    pageName: "PinCodeScreen"
    titleAr: "رمز الدخول"
    titleEn: "PIN code"
    // Opened as the lock screen ("/pinCodeScreen?lock=1").
    property bool lock: false
    subtitle: lock ? (I18n.isArabic ? "الشاشة مقفولة" : "Screen locked") : ""
}
