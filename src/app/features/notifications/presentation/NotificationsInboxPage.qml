import QtQuick
import Velmora

PlaceholderPage {
    pageName: "NotificationsInboxPage"
    titleKey: "placeholder.notifications"
}
