import QtQuick
import Velmora

PlaceholderPage {
    pageName: "ProfileScreen"
    titleKey: "placeholder.profile"
}
