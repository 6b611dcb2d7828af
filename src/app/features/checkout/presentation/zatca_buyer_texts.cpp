// The texts of the company tax invoice sheet.
#include "core/i18n/text_tables.h"

namespace {

// Keys here are dotted names, not English phrases, so the English table carries real wording and a
// key missing from a table has no readable text of its own. The endings name, vat, crn, building,
// street, district, city and postal are the same words ZatcaBuyerSheetModel::initial() takes for
// its fields; "address" has no field behind it. All six tables hold the same fifteen keys, so a
// new text needs six entries.
constexpr vel::TextEntry kZatcaBuyerTextsEn[] = {
    {"zatcaBuyer.title", "Company tax invoice"},
    {"zatcaBuyer.subtitle", "Optional — when a business customer needs a tax invoice in its name. Otherwise the invoice is simplified."},
    {"zatcaBuyer.close", "Close"},
    {"zatcaBuyer.name", "Company name"},
    {"zatcaBuyer.vat", "VAT number"},
    {"zatcaBuyer.crn", "CR number (optional)"},
    {"zatcaBuyer.address", "National address"},
    {"zatcaBuyer.building", "Building no."},
    {"zatcaBuyer.street", "Street"},
    {"zatcaBuyer.district", "District"},
    {"zatcaBuyer.city", "City"},
    {"zatcaBuyer.postal", "Postal code"},
    {"zatcaBuyer.save", "Save company details"},
    {"zatcaBuyer.simplified", "Simplified invoice"},
    {"zatcaBuyer.cancel", "Cancel"},
};
// The tables share their keys, so the language code is what tells them apart. When a block is
// copied for another language, the code and the array both have to change.
const vel::TextTableRegistrar kZatcaBuyerTextsEnRegistrar("en", kZatcaBuyerTextsEn);

// The subtitle is colloquial while the field labels use the formal terms. As in the other tables,
// the registration number alone is marked optional among the field labels.
constexpr vel::TextEntry kZatcaBuyerTextsAr[] = {
    {"zatcaBuyer.title", "فاتورة ضريبية لشركة"},
    {"zatcaBuyer.subtitle", "اختياري — لو العميل شركة عايزة فاتورة ضريبية باسمها. من غيرها الفاتورة مبسطة."},
    {"zatcaBuyer.close", "إغلاق"},
    {"zatcaBuyer.name", "اسم الشركة"},
    {"zatcaBuyer.vat", "الرقم الضريبي"},
    {"zatcaBuyer.crn", "السجل التجاري (اختياري)"},
    {"zatcaBuyer.address", "العنوان الوطني"},
    {"zatcaBuyer.building", "رقم المبنى"},
    {"zatcaBuyer.street", "الشارع"},
    {"zatcaBuyer.district", "الحي"},
    {"zatcaBuyer.city", "المدينة"},
    {"zatcaBuyer.postal", "الرمز البريدي"},
    {"zatcaBuyer.save", "حفظ بيانات الشركة"},
    {"zatcaBuyer.simplified", "فاتورة مبسطة"},
    {"zatcaBuyer.cancel", "إلغاء"},
};
const vel::TextTableRegistrar kZatcaBuyerTextsArRegistrar("ar", kZatcaBuyerTextsAr);

// The tax number goes by the local name of the tax: IVA here, TVA in French, MwSt. in German. The
// key stays "vat" throughout.
constexpr vel::TextEntry kZatcaBuyerSpanish[] = {
    {"zatcaBuyer.title", "Factura fiscal de empresa"},
    {"zatcaBuyer.subtitle", "Opcional — cuando un cliente empresa necesita una factura fiscal a su nombre. Si no, la factura es simplificada."},
    {"zatcaBuyer.close", "Cerrar"},
    {"zatcaBuyer.name", "Nombre de la empresa"},
    {"zatcaBuyer.vat", "Número de IVA"},
    {"zatcaBuyer.crn", "Registro mercantil (opcional)"},
    {"zatcaBuyer.address", "Dirección nacional"},
    {"zatcaBuyer.building", "N.º de edificio"},
    {"zatcaBuyer.street", "Calle"},
    {"zatcaBuyer.district", "Barrio"},
    {"zatcaBuyer.city", "Ciudad"},
    {"zatcaBuyer.postal", "Código postal"},
    {"zatcaBuyer.save", "Guardar datos de la empresa"},
    {"zatcaBuyer.simplified", "Factura simplificada"},
    {"zatcaBuyer.cancel", "Cancelar"},
};
const vel::TextTableRegistrar kZatcaBuyerSpanishTexts("es", kZatcaBuyerSpanish);

// The apostrophes are plain ASCII ones, which need no escape inside a double-quoted literal. The
// save label is shorter than elsewhere: it names the company, not its details.
constexpr vel::TextEntry kZatcaBuyerFrench[] = {
    {"zatcaBuyer.title", "Facture fiscale d'entreprise"},
    {"zatcaBuyer.subtitle", "Facultatif — quand un client professionnel a besoin d'une facture fiscale à son nom. Sinon, la facture est simplifiée."},
    {"zatcaBuyer.close", "Fermer"},
    {"zatcaBuyer.name", "Nom de l'entreprise"},
    {"zatcaBuyer.vat", "Numéro de TVA"},
    {"zatcaBuyer.crn", "Registre du commerce (facultatif)"},
    {"zatcaBuyer.address", "Adresse nationale"},
    {"zatcaBuyer.building", "N° de bâtiment"},
    {"zatcaBuyer.street", "Rue"},
    {"zatcaBuyer.district", "Quartier"},
    {"zatcaBuyer.city", "Ville"},
    {"zatcaBuyer.postal", "Code postal"},
    {"zatcaBuyer.save", "Enregistrer l'entreprise"},
    {"zatcaBuyer.simplified", "Facture simplifiée"},
    {"zatcaBuyer.cancel", "Annuler"},
};
const vel::TextTableRegistrar kZatcaBuyerFrenchTexts("fr", kZatcaBuyerFrench);

// Brackets and dashes on the right side are the full-width Chinese forms. The keys stay plain
// ASCII, so they can be compared with the other tables at a glance.
constexpr vel::TextEntry kZatcaBuyerChinese[] = {
    {"zatcaBuyer.title", "企业税务发票"},
    {"zatcaBuyer.subtitle", "可选——企业顾客需要以其名义开具税务发票时填写。否则开具简化发票。"},
    {"zatcaBuyer.close", "关闭"},
    {"zatcaBuyer.name", "公司名称"},
    {"zatcaBuyer.vat", "增值税号"},
    {"zatcaBuyer.crn", "商业登记号（可选）"},
    {"zatcaBuyer.address", "国家地址"},
    {"zatcaBuyer.building", "楼号"},
    {"zatcaBuyer.street", "街道"},
    {"zatcaBuyer.district", "区"},
    {"zatcaBuyer.city", "城市"},
    {"zatcaBuyer.postal", "邮政编码"},
    {"zatcaBuyer.save", "保存公司信息"},
    {"zatcaBuyer.simplified", "简化发票"},
    {"zatcaBuyer.cancel", "取消"},
};
const vel::TextTableRegistrar kZatcaBuyerChineseTexts("zh", kZatcaBuyerChinese);

// "close" and "cancel" are separate texts, as are "cancel" and "simplified": the last names the
// kind of invoice issued without company data, so it must not be worded as a way of backing out.
constexpr vel::TextEntry kZatcaBuyerGerman[] = {
    {"zatcaBuyer.title", "Steuerrechnung für Firmen"},
    {"zatcaBuyer.subtitle", "Optional — wenn ein Firmenkunde eine Steuerrechnung auf seinen Namen braucht. Sonst ist die Rechnung vereinfacht."},
    {"zatcaBuyer.close", "Schließen"},
    {"zatcaBuyer.name", "Firmenname"},
    {"zatcaBuyer.vat", "MwSt.-Nummer"},
    {"zatcaBuyer.crn", "Handelsregister-Nr. (optional)"},
    {"zatcaBuyer.address", "Nationale Adresse"},
    {"zatcaBuyer.building", "Gebäude-Nr."},
    {"zatcaBuyer.street", "Straße"},
    {"zatcaBuyer.district", "Bezirk"},
    {"zatcaBuyer.city", "Stadt"},
    {"zatcaBuyer.postal", "Postleitzahl"},
    {"zatcaBuyer.save", "Firmendaten speichern"},
    {"zatcaBuyer.simplified", "Vereinfachte Rechnung"},
    {"zatcaBuyer.cancel", "Abbrechen"},
};
// Each registrar sits below its array because the array must be declared before it can be passed.
const vel::TextTableRegistrar kZatcaBuyerGermanTexts("de", kZatcaBuyerGerman);

}  // namespace
