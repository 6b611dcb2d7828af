import QtQuick
import Velmora

PlaceholderPage {
    pageName: "NotificationPreferencesPage"
    titleKey: "placeholder.notificationPrefs"
}
