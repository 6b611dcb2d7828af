import QtQuick
import Velmora

PlaceholderPage {
    pageName: "NotificationPreferencesPage"
    titleAr: "إعدادات الإشعارات"
    titleEn: "Notification preferences"
}
