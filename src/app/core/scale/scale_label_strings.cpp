/*
 * Holds the wording of scale labels in six languages and picks the message to show. Each table
 * goes with its language code to a registrar object built at start-up, and later lookups run
 * through translate and translateOnScreen. The English table has a second job: holds searches it
 * to decide which keys exist at all. scanFailure sorts out the error codes that get the general
 * message and passes the others, with the scale code, to t, which adds the key prefix, fetches the
 * text and fills its "%s" marks from left to right.
 */
#include "core/scale/scale_label_strings.h"

#include <string_view>

#include "core/i18n/app_i18n.h"
#include "core/i18n/text_tables.h"

namespace {

// The table's keys, as "scaleLabel." + key in the text tables; the keys
// beginning with "scale_label_" are also the error codes of rejected labels.
constexpr vel::TextEntry kScaleLabelEnglish[] = {
    {"scaleLabel.title", "Scale label barcode format"},
    {"scaleLabel.info",
     "A label scale prints a barcode holding the item code and its weight or price. Pick the same format your scale "
     "prints; the system prices the line itself."},
    {"scaleLabel.default", "Default (weight — 5-digit code)"},
    {"scaleLabel.custom", "Custom format (set in the dashboard)"},
    {"scaleLabel.ownerOnly", "Only the store owner can change the format."},
    {"scaleLabel.loading", "Loading the scale format…"},
    {"scaleLabel.loadFailed", "Could not load the format right now."},
    {"scaleLabel.retry", "Try again"},
    {"scaleLabel.confirmTitle", "Change the scale label format?"},
    {"scaleLabel.confirmMessage",
     "Every scale label will be read with the new format. Make sure it matches your scale, or prices will be wrong."},
    {"scaleLabel.confirm", "Change format"},
    {"scaleLabel.cancel", "Cancel"},
    {"scaleLabel.saved", "Scale label format saved."},
    {"scaleLabel.saveFailed", "Could not save the format. Try again."},
    {"scaleLabel.notWeighedStore", "This store does not sell by weight."},
    {"scaleLabel.scale_label_unpriced", "This item has no unit price. Set its price, then scan again."},
    {"scaleLabel.scale_label_zero", "This label reads zero. Print it again from the scale."},
    {"scaleLabel.scale_label_below_min", "The weight is below the store minimum."},
    {"scaleLabel.scale_label_not_weighed", "This item is sold by the piece, not by weight."},
    {"scaleLabel.scale_label_unknown_item", "Scale code %s is not linked to any item. Add it as the item's scale code."},
    {"scaleLabel.labelPriceAdjusted", "Label price %s — charged %s at the nearest allowed weight."},
    {"Invalid scale barcode", "Invalid scale barcode"},
};

// Carries the same 22 keys as the English table, but not word for word: the text for
// scale_label_not_weighed also tells the user to change how the item is sold. A change of meaning
// in an English entry has to be carried into the other five tables by hand, since nothing here
// compares them.
constexpr vel::TextEntry kScaleLabelArabic[] = {
    {"scaleLabel.title", "صيغة باركود الميزان"},
    {"scaleLabel.info",
     "ميزان الليبل بيطبع باركود فيه كود الصنف ووزنه أو سعره. اختار نفس الصيغة اللي متظبط عليها الميزان، والسيستم "
     "هيحسب سعر السطر بنفسه."},
    {"scaleLabel.default", "الافتراضي (وزن — كود 5 أرقام)"},
    {"scaleLabel.custom", "صيغة مخصّصة من لوحة المحل"},
    {"scaleLabel.ownerOnly", "صاحب المحل بس يقدر يغيّر الصيغة."},
    {"scaleLabel.loading", "بنجيب صيغة الميزان…"},
    {"scaleLabel.loadFailed", "مقدرناش نجيب الصيغة دلوقتي."},
    {"scaleLabel.retry", "حاول تاني"},
    {"scaleLabel.confirmTitle", "تغيير صيغة باركود الميزان؟"},
    {"scaleLabel.confirmMessage",
     "كل ليبلات الميزان هتتقري بالصيغة الجديدة. اتأكد إنها نفس صيغة الميزان، وإلا الأسعار هتطلع غلط."},
    {"scaleLabel.confirm", "غيّر الصيغة"},
    {"scaleLabel.cancel", "إلغاء"},
    {"scaleLabel.saved", "اتحفظت صيغة باركود الميزان."},
    {"scaleLabel.saveFailed", "مقدرناش نحفظ الصيغة. جرّب تاني."},
    {"scaleLabel.notWeighedStore", "المحل ده مش بيبيع بالوزن، فمفيش ليبلات ميزان."},
    {"scaleLabel.scale_label_unpriced", "الصنف ده مالوش سعر للكيلو. حدّد سعره الأول وبعدين امسح الليبل."},
    {"scaleLabel.scale_label_zero", "الليبل ده وزنه أو سعره صفر. اطبعه تاني من الميزان."},
    {"scaleLabel.scale_label_below_min", "الوزن أقل من أقل وزن مسموح في المحل."},
    {"scaleLabel.scale_label_not_weighed", "الصنف ده بيتباع بالقطعة مش بالوزن. عدّل طريقة البيع في بيانات الصنف."},
    {"scaleLabel.scale_label_unknown_item", "كود الميزان %s مش مربوط بأي صنف. اكتبه في «كود الميزان» في بيانات الصنف."},
    {"scaleLabel.labelPriceAdjusted", "سعر الليبل %s — اتحسب %s على أقرب وزن مسموح."},
    {"Invalid scale barcode", "باركود الميزان غير صالح"},
};

// Nothing in this file refers to these objects by name; building them at start-up is what hands
// over a table under its language code. The tables are constexpr, so their contents are in place
// before these constructors run.
const vel::TextTableRegistrar kScaleLabelEnglishTexts("en", kScaleLabelEnglish);
const vel::TextTableRegistrar kScaleLabelArabicTexts("ar", kScaleLabelArabic);

// The text for scaleLabel.default names a weight label with a 5-digit code, which is what
// ScaleLabel::defaultLayout sets with value_type "weight" and item_ref_digits 5. If that layout
// changes, this entry has to change in all six tables, or users would pick a format that is not
// the one described.
constexpr vel::TextEntry kScaleLabelSpanish[] = {
    {"scaleLabel.title", "Formato del código de etiqueta de báscula"},
    {"scaleLabel.info", "Una báscula etiquetadora imprime un código de barras con el código del producto y su peso o precio. Elige el mismo formato que imprime tu báscula; el sistema calcula el precio de la línea."},
    {"scaleLabel.default", "Predeterminado (peso — código de 5 dígitos)"},
    {"scaleLabel.custom", "Formato personalizado (definido en el panel)"},
    {"scaleLabel.ownerOnly", "Solo el dueño de la tienda puede cambiar el formato."},
    {"scaleLabel.loading", "Cargando el formato de la báscula…"},
    {"scaleLabel.loadFailed", "No se pudo cargar el formato ahora."},
    {"scaleLabel.retry", "Reintentar"},
    {"scaleLabel.confirmTitle", "¿Cambiar el formato de etiqueta de báscula?"},
    {"scaleLabel.confirmMessage", "Todas las etiquetas de báscula se leerán con el nuevo formato. Asegúrate de que coincide con tu báscula o los precios saldrán mal."},
    {"scaleLabel.confirm", "Cambiar formato"},
    {"scaleLabel.cancel", "Cancelar"},
    {"scaleLabel.saved", "Formato de etiqueta de báscula guardado."},
    {"scaleLabel.saveFailed", "No se pudo guardar el formato. Inténtalo de nuevo."},
    {"scaleLabel.notWeighedStore", "Esta tienda no vende por peso."},
    {"scaleLabel.scale_label_unpriced", "Este producto no tiene precio unitario. Fija su precio y vuelve a escanear."},
    {"scaleLabel.scale_label_zero", "Esta etiqueta marca cero. Imprímela de nuevo desde la báscula."},
    {"scaleLabel.scale_label_below_min", "El peso está por debajo del mínimo de la tienda."},
    {"scaleLabel.scale_label_not_weighed", "Este producto se vende por unidad, no por peso."},
    {"scaleLabel.scale_label_unknown_item", "El código de báscula %s no está vinculado a ningún producto. Añádelo como código de báscula del producto."},
    {"scaleLabel.labelPriceAdjusted", "Precio de etiqueta %s — se cobró %s al peso permitido más cercano."},
    {"Invalid scale barcode", "Código de báscula no válido"},
};

// labelPriceAdjusted holds two "%s" marks, and t fills them by position: the label's price first,
// the charged price second. French puts the second mark before its verb, which works because the
// order of the two amounts stays the same. A translation naming the charged price first would show
// them swapped.
constexpr vel::TextEntry kScaleLabelFrench[] = {
    {"scaleLabel.title", "Format du code-barres des étiquettes de balance"},
    {"scaleLabel.info", "Une balance étiqueteuse imprime un code-barres contenant le code du produit et son poids ou son prix. Choisissez le format que votre balance imprime ; le système calcule lui-même le prix de la ligne."},
    {"scaleLabel.default", "Par défaut (poids — code à 5 chiffres)"},
    {"scaleLabel.custom", "Format personnalisé (défini dans le tableau de bord)"},
    {"scaleLabel.ownerOnly", "Seul le propriétaire du magasin peut modifier le format."},
    {"scaleLabel.loading", "Chargement du format de la balance…"},
    {"scaleLabel.loadFailed", "Impossible de charger le format pour le moment."},
    {"scaleLabel.retry", "Réessayer"},
    {"scaleLabel.confirmTitle", "Modifier le format des étiquettes de balance ?"},
    {"scaleLabel.confirmMessage", "Toutes les étiquettes de balance seront lues avec le nouveau format. Vérifiez qu'il correspond à votre balance, sinon les prix seront faux."},
    {"scaleLabel.confirm", "Modifier le format"},
    {"scaleLabel.cancel", "Annuler"},
    {"scaleLabel.saved", "Format des étiquettes de balance enregistré."},
    {"scaleLabel.saveFailed", "Impossible d'enregistrer le format. Réessayez."},
    {"scaleLabel.notWeighedStore", "Ce magasin ne vend pas au poids."},
    {"scaleLabel.scale_label_unpriced", "Ce produit n'a pas de prix unitaire. Définissez son prix, puis scannez à nouveau."},
    {"scaleLabel.scale_label_zero", "Cette étiquette indique zéro. Imprimez-la à nouveau depuis la balance."},
    {"scaleLabel.scale_label_below_min", "Le poids est inférieur au minimum du magasin."},
    {"scaleLabel.scale_label_not_weighed", "Ce produit se vend à la pièce, pas au poids."},
    {"scaleLabel.scale_label_unknown_item", "Le code balance %s n'est lié à aucun produit. Ajoutez-le comme code balance du produit."},
    {"scaleLabel.labelPriceAdjusted", "Prix de l'étiquette %s — %s encaissé au poids autorisé le plus proche."},
    {"Invalid scale barcode", "Code-barres de balance invalide"},
};

// Values go in exactly where the mark stands, with no space added, so the spacing belongs to the
// text: scale_label_unknown_item has a space on both sides of its "%s", while the dash and the
// full stop in labelPriceAdjusted touch theirs.
constexpr vel::TextEntry kScaleLabelChinese[] = {
    {"scaleLabel.title", "秤标签条码格式"},
    {"scaleLabel.info", "标签秤打印的条码包含商品编码及其重量或价格。请选择与秤打印相同的格式；系统会自行计算该行价格。"},
    {"scaleLabel.default", "默认（重量——5 位编码）"},
    {"scaleLabel.custom", "自定义格式（在后台设置）"},
    {"scaleLabel.ownerOnly", "只有店主可以更改格式。"},
    {"scaleLabel.loading", "正在加载秤格式…"},
    {"scaleLabel.loadFailed", "暂时无法加载格式。"},
    {"scaleLabel.retry", "重试"},
    {"scaleLabel.confirmTitle", "更改秤标签格式？"},
    {"scaleLabel.confirmMessage", "所有秤标签都将按新格式读取。请确认它与您的秤一致，否则价格会出错。"},
    {"scaleLabel.confirm", "更改格式"},
    {"scaleLabel.cancel", "取消"},
    {"scaleLabel.saved", "秤标签格式已保存。"},
    {"scaleLabel.saveFailed", "无法保存格式。请重试。"},
    {"scaleLabel.notWeighedStore", "本店不按重量销售。"},
    {"scaleLabel.scale_label_unpriced", "该商品没有单价。请先设置价格，再重新扫码。"},
    {"scaleLabel.scale_label_zero", "此标签读数为零。请从秤上重新打印。"},
    {"scaleLabel.scale_label_below_min", "重量低于本店最低值。"},
    {"scaleLabel.scale_label_not_weighed", "该商品按件销售，不按重量。"},
    {"scaleLabel.scale_label_unknown_item", "秤编码 %s 未关联任何商品。请将其添加为该商品的秤编码。"},
    {"scaleLabel.labelPriceAdjusted", "标签价格 %s——按最接近的允许重量收取 %s。"},
    {"Invalid scale barcode", "秤条码无效"},
};

// The last entry has no "scaleLabel." prefix: its key is the English sentence itself, which t and
// scanFailure pass straight to translate. Rewording that key means changing it in all six tables
// and in both calls.
constexpr vel::TextEntry kScaleLabelGerman[] = {
    {"scaleLabel.title", "Barcodeformat der Waagenetiketten"},
    {"scaleLabel.info", "Eine Etikettenwaage druckt einen Barcode mit Artikelcode und Gewicht oder Preis. Wählen Sie das Format, das Ihre Waage druckt; das System berechnet den Zeilenpreis selbst."},
    {"scaleLabel.default", "Standard (Gewicht — 5-stelliger Code)"},
    {"scaleLabel.custom", "Eigenes Format (im Dashboard festgelegt)"},
    {"scaleLabel.ownerOnly", "Nur der Inhaber des Geschäfts kann das Format ändern."},
    {"scaleLabel.loading", "Waagenformat wird geladen…"},
    {"scaleLabel.loadFailed", "Das Format konnte gerade nicht geladen werden."},
    {"scaleLabel.retry", "Erneut versuchen"},
    {"scaleLabel.confirmTitle", "Format der Waagenetiketten ändern?"},
    {"scaleLabel.confirmMessage", "Alle Waagenetiketten werden mit dem neuen Format gelesen. Stellen Sie sicher, dass es zu Ihrer Waage passt, sonst stimmen die Preise nicht."},
    {"scaleLabel.confirm", "Format ändern"},
    {"scaleLabel.cancel", "Abbrechen"},
    {"scaleLabel.saved", "Format der Waagenetiketten gespeichert."},
    {"scaleLabel.saveFailed", "Das Format konnte nicht gespeichert werden. Versuchen Sie es erneut."},
    {"scaleLabel.notWeighedStore", "Dieses Geschäft verkauft nicht nach Gewicht."},
    {"scaleLabel.scale_label_unpriced", "Dieser Artikel hat keinen Einheitspreis. Legen Sie den Preis fest und scannen Sie erneut."},
    {"scaleLabel.scale_label_zero", "Dieses Etikett zeigt null. Drucken Sie es an der Waage erneut."},
    {"scaleLabel.scale_label_below_min", "Das Gewicht liegt unter dem Minimum des Geschäfts."},
    {"scaleLabel.scale_label_not_weighed", "Dieser Artikel wird pro Stück verkauft, nicht nach Gewicht."},
    {"scaleLabel.scale_label_unknown_item", "Der Waagencode %s ist mit keinem Artikel verknüpft. Tragen Sie ihn als Waagencode des Artikels ein."},
    {"scaleLabel.labelPriceAdjusted", "Etikettenpreis %s — %s kassiert zum nächsten zulässigen Gewicht."},
    {"Invalid scale barcode", "Ungültiger Waagen-Barcode"},
};

// A further language needs a table, a registrar like these and its two-letter code in the list in
// isArabic, which would otherwise count it as Arabic.
const vel::TextTableRegistrar kScaleLabelSpanishTexts("es", kScaleLabelSpanish);
const vel::TextTableRegistrar kScaleLabelFrenchTexts("fr", kScaleLabelFrench);
const vel::TextTableRegistrar kScaleLabelChineseTexts("zh", kScaleLabelChinese);
const vel::TextTableRegistrar kScaleLabelGermanTexts("de", kScaleLabelGerman);

// Joined to the short keys callers pass, so "retry" is looked up as "scaleLabel.retry". This
// QString is constructed at start-up, so holds and t must not be called from static initialisers
// in another source file, where the order of construction is not fixed.
const QString kScaleLabelPrefix = QStringLiteral("scaleLabel.");

}  // namespace

namespace vel {

bool ScaleLabelStrings::isArabic()
{
  // Two lower-case letters are enough to compare: "en-US" and "EN" both become "en". An empty
  // language matches none of the five and so counts as Arabic.
  const QString lang = currentUiLanguage().left(2).toLower();
  return !(lang == QLatin1String("en") || lang == QLatin1String("de") || lang == QLatin1String("es") ||
           lang == QLatin1String("fr") || lang == QLatin1String("zh"));
}

bool ScaleLabelStrings::holds(const QString& key)
{
  // Only the English table is searched, whatever the UI language, so a key added to another table
  // alone counts as unknown. "Invalid scale barcode" is not held either, since the prefix is put
  // before it first.
  const std::string full = (kScaleLabelPrefix + key).toStdString();
  for (const TextEntry& e : kScaleLabelEnglish)
    if (std::string_view(e.key) == full) return true;
  return false;
}

QString ScaleLabelStrings::t(const QString& key, const QStringList& values)
{
  if (!holds(key)) return translate(QStringLiteral("Invalid scale barcode"));
  QString text = translateOnScreen(isArabic(), kScaleLabelPrefix + key);
  const QString mark = QStringLiteral("%s");
  qsizetype from = 0;
  // For labelPriceAdjusted with "10.00" and "9.98", the first pass fills the mark after "Label
  // price" and the second searches on from the end of "10.00". When the text has fewer marks than
  // there are values, the loop ends early and the spare values are dropped.
  for (const QString& v : values) {
    const qsizetype at = text.indexOf(mark, from);
    if (at < 0) break;
    text.replace(at, mark.size(), v);
    // Moving past the inserted value keeps a "%s" inside it from being taken as the next mark.
    from = at + v.size();
  }
  // Removed only after the values went in: a value may itself hold "%s".
  QString rest = text.left(from);
  // With one value for two marks, the second is still in the tail and is cut out, leaving the
  // words around it. With no values, from is 0 and the whole text is the tail.
  QString tail = text.mid(from);
  tail.remove(mark);
  return rest + tail;
}

QString ScaleLabelStrings::scanFailure(const QString& errorCode, const QString& scaleCode)
{
  // The check-digit code is named although the table has no such key, so it keeps the general
  // message even if one is added. holds also accepts keys such as "title" or "retry", so errorCode
  // has to be a "scale_label_" code to give a message about the label.
  if (errorCode.isEmpty() || errorCode == QLatin1String("scale_label_check_digit") || !holds(errorCode))
    return translate(QStringLiteral("Invalid scale barcode"));
  // Of the "scale_label_" texts only scale_label_unknown_item has a mark for the scale code, as in
  // "Scale code 12345 is not linked to any item."; for the others, such as scale_label_zero, the
  // value is ignored.
  return t(errorCode, {scaleCode});
}

}  // namespace vel
