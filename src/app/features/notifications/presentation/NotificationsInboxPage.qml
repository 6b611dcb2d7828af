import QtQuick
import Velmora

PlaceholderPage {
    pageName: "NotificationsInboxPage"
    titleAr: "الإشعارات"
    titleEn: "Notifications"
}
