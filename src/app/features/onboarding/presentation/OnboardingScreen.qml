import QtQuick
import Velmora

PlaceholderPage {
    pageName: "OnboardingScreen"
    titleAr: "أهلاً بيك"
    titleEn: "Welcome"
}
