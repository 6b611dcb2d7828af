import QtQuick
import Velmora

PlaceholderPage {
    pageName: "PersonalPerformancePage"
    titleAr: "أدائي"
    titleEn: "My performance"
}
