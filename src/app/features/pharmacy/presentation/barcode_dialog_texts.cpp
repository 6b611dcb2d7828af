// Texts of the barcode lookup dialog, the camera sheet and the barcode link
// dialog.
#include "core/i18n/text_tables.h"

namespace {

// The same ten keys stand in all six tables and have to match exactly in each. Most are the
// English text itself, as when BarcodeLookupModel passes "Barcode scan" to translate(); the two
// "pharmacy." keys are symbolic, with the wording only in the value. The long key is two adjacent
// literals that the language joins into one, so the split may move, but the space that ends the
// first piece must stay.
constexpr vel::TextEntry kBarcodeDialogEnglish[] = {
    {"Barcode scan", "Barcode scan"},
    {"Enter or scan barcode", "Enter or scan barcode"},
    {"Search", "Search"},
    {"Scan barcode", "Scan barcode"},
    {"Link barcode", "Link barcode"},
    {"Barcode must be digits only (6 to 20)", "Barcode must be digits only (6 to 20)"},
    {"Barcode linked", "Barcode linked"},
    {"Scan with the camera, use the barcode scanner, or type the digits. Medicines linked to the Velmora catalog "
     "also help other pharmacies.",
     "Scan with the camera, use the barcode scanner, or type the digits. Medicines linked to the Velmora catalog "
     "also help other pharmacies."},
    {"pharmacy.camera.none", "This device has no camera. Use the barcode scanner or type the digits."},
    {"pharmacy.link.badProduct", "This product cannot be linked: it has no id."},
};

// The limits 6 and 20 stand in the key as well as in the value, so changing them means editing
// both in each table, and the code that uses the key. The catalogue's name is spelled in Arabic
// letters here; the other five tables keep the Latin ones.
constexpr vel::TextEntry kBarcodeDialogArabic[] = {
    {"Barcode scan", "مسح الباركود"},
    {"Enter or scan barcode", "اكتب الباركود أو امسحه"},
    {"Search", "بحث"},
    {"Scan barcode", "امسح الباركود"},
    {"Link barcode", "ربط الباركود"},
    {"Barcode must be digits only (6 to 20)", "الباركود لازم يكون أرقام بس (من 6 لـ 20)"},
    {"Barcode linked", "الباركود اتربط"},
    {"Scan with the camera, use the barcode scanner, or type the digits. Medicines linked to the Velmora catalog "
     "also help other pharmacies.",
     "امسح بالكاميرا أو بقارئ الباركود، أو اكتب الأرقام. الأدوية المربوطة بكتالوج فيلمورا بتساعد باقي الصيدليات كمان."},
    {"pharmacy.camera.none", "الجهاز ده مفيهوش كاميرا. استخدم قارئ الباركود أو اكتب الأرقام."},
    {"pharmacy.link.badProduct", "المنتج ده مينفعش يتربط: ملوش رقم."},
};

// Only the second string of an entry is translated. In the long entry the first two literals form
// the key and the next two the value; the comma between them is the sole divider, and without it
// all four would join into one string.
constexpr vel::TextEntry kBarcodeDialogSpanish[] = {
    {"Barcode scan", "Escanear código de barras"},
    {"Enter or scan barcode", "Escribe o escanea el código de barras"},
    {"Search", "Buscar"},
    {"Scan barcode", "Escanear código"},
    {"Link barcode", "Vincular código de barras"},
    {"Barcode must be digits only (6 to 20)", "El código debe tener solo dígitos (de 6 a 20)"},
    {"Barcode linked", "Código de barras vinculado"},
    {"Scan with the camera, use the barcode scanner, or type the digits. Medicines linked to the Velmora catalog "
     "also help other pharmacies.",
     "Escanea con la cámara, usa el lector de códigos o escribe los dígitos. Los medicamentos vinculados al catálogo "
     "de Velmora también ayudan a otras farmacias."},
    {"pharmacy.camera.none", "Este dispositivo no tiene cámara. Usa el lector de códigos o escribe los dígitos."},
    {"pharmacy.link.badProduct", "Este producto no se puede vincular: no tiene identificador."},
};

// "Barcode scan" is a noun and "Scan barcode" a verb phrase, which is why they need two keys:
// French has "Scan du code-barres" for the first and "Scanner le code" for the second.
constexpr vel::TextEntry kBarcodeDialogFrench[] = {
    {"Barcode scan", "Scan du code-barres"},
    {"Enter or scan barcode", "Saisissez ou scannez le code-barres"},
    {"Search", "Rechercher"},
    {"Scan barcode", "Scanner le code"},
    {"Link barcode", "Associer un code-barres"},
    {"Barcode must be digits only (6 to 20)", "Le code-barres ne doit contenir que des chiffres (6 à 20)"},
    {"Barcode linked", "Code-barres associé"},
    {"Scan with the camera, use the barcode scanner, or type the digits. Medicines linked to the Velmora catalog "
     "also help other pharmacies.",
     "Scannez avec la caméra, utilisez le lecteur de codes-barres ou saisissez les chiffres. Les médicaments associés "
     "au catalogue Velmora aident aussi les autres pharmacies."},
    {"pharmacy.camera.none",
     "Cet appareil n'a pas de caméra. Utilisez le lecteur de codes-barres ou saisissez les chiffres."},
    {"pharmacy.link.badProduct", "Ce produit ne peut pas être associé : il n'a pas d'identifiant."},
};

// Both scan keys have the same Chinese text but remain two entries, since each is looked up by its
// own key.
constexpr vel::TextEntry kBarcodeDialogChinese[] = {
    {"Barcode scan", "扫描条码"},
    {"Enter or scan barcode", "输入或扫描条码"},
    {"Search", "搜索"},
    {"Scan barcode", "扫描条码"},
    {"Link barcode", "关联条码"},
    {"Barcode must be digits only (6 to 20)", "条码只能是数字（6 到 20 位）"},
    {"Barcode linked", "条码已关联"},
    {"Scan with the camera, use the barcode scanner, or type the digits. Medicines linked to the Velmora catalog "
     "also help other pharmacies.",
     "用摄像头扫描、使用条码扫描器或输入数字。关联到 Velmora 目录的药品也能帮助其他药店。"},
    {"pharmacy.camera.none", "此设备没有摄像头。请使用条码扫描器或输入数字。"},
    {"pharmacy.link.badProduct", "此商品无法关联：它没有编号。"},
};

// The two scan keys share one text in German too. The action and its success message differ only
// at the end, "verknüpfen" against "verknüpft", so a mix-up is easy to miss.
constexpr vel::TextEntry kBarcodeDialogGerman[] = {
    {"Barcode scan", "Barcode scannen"},
    {"Enter or scan barcode", "Barcode eingeben oder scannen"},
    {"Search", "Suchen"},
    {"Scan barcode", "Barcode scannen"},
    {"Link barcode", "Barcode verknüpfen"},
    {"Barcode must be digits only (6 to 20)", "Der Barcode darf nur aus Ziffern bestehen (6 bis 20)"},
    {"Barcode linked", "Barcode verknüpft"},
    {"Scan with the camera, use the barcode scanner, or type the digits. Medicines linked to the Velmora catalog "
     "also help other pharmacies.",
     "Mit der Kamera oder dem Barcodescanner scannen oder die Ziffern eingeben. Mit dem Velmora-Katalog verknüpfte "
     "Arzneimittel helfen auch anderen Apotheken."},
    {"pharmacy.camera.none", "Dieses Gerät hat keine Kamera. Nutzen Sie den Barcodescanner oder geben Sie die Ziffern ein."},
    {"pharmacy.link.badProduct", "Dieses Produkt kann nicht verknüpft werden: Es hat keine Kennung."},
};

// These objects exist for their constructors, which receive each table with its language code
// while statics are initialised. The tables are constexpr and so complete before that, whatever
// the order. Nothing refers to the objects by name: a new language needs its own line here besides
// its table.
const vel::TextTableRegistrar kBarcodeDialogEnglishTexts("en", kBarcodeDialogEnglish);
const vel::TextTableRegistrar kBarcodeDialogArabicTexts("ar", kBarcodeDialogArabic);
const vel::TextTableRegistrar kBarcodeDialogSpanishTexts("es", kBarcodeDialogSpanish);
const vel::TextTableRegistrar kBarcodeDialogFrenchTexts("fr", kBarcodeDialogFrench);
const vel::TextTableRegistrar kBarcodeDialogChineseTexts("zh", kBarcodeDialogChinese);
const vel::TextTableRegistrar kBarcodeDialogGermanTexts("de", kBarcodeDialogGerman);

}  // namespace
