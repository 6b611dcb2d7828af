import QtQuick
import Velmora

// Stand-in until the sale menu pane lands.
PlaceholderPage {
    pageName: "menu"
    titleKey: "nav.newSale"
}
