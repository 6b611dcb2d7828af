import QtQuick
import Velmora

PlaceholderPage {
    pageName: "LoginScreen"
    titleAr: "تسجيل الدخول"
    titleEn: "Sign in"
}
