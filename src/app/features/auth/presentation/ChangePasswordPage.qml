import QtQuick
import Velmora

PlaceholderPage {
    pageName: "ChangePasswordPage"
    titleAr: "تغيير كلمة المرور"
    titleEn: "Change password"
    property bool forced: false
    // ForcedPasswordChangeArgs from the sign-in screen, or nothing.
    property var forcedArgs: null
}
