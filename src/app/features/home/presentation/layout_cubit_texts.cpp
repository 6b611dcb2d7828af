// The main state's placement and catalog texts. The placement texts are
// Arabic when the preference "lang" is missing or "ar", else in the UI's
// language.
#include "core/i18n/text_tables.h"

namespace {

// Supplies the on-screen texts for placing, holding and splitting orders in six languages, each a
// table of key and text handed to a registrar. The placement code looks most of them up by key
// through placeText, so a renamed key has to change there and in all six tables. The tables hold
// the same 19 keys in the same order, which makes a missing row easy to spot. A {} stands for a
// value given at lookup: with 7 waiting orders, place.offlineWaiting reads "7 orders waiting on
// this device — connect soon".
constexpr vel::TextEntry kLayoutCubitTextsEn[] = {
    {"place.deliveryRequired", "Delivery address and coordinates are required"},
    {"place.created", "Order created successfully"},
    {"place.outcomeUnknown",
     "No answer from the server — the sale may already be placed. Press pay again: it will not be placed twice."},
    {"place.roundPaymentFailed",
     "The new lines are on the table bill, but the payment did not go through — press pay again (they will not be "
     "added twice)."},
    {"place.tableHasOpenOrder",
     "This table already has an open order — its lines are now in the cart; only new ones will be sent. Check and pay "
     "again."},
    {"place.tableClosed", "This table was closed — the new lines are still in the cart; send them as a new order."},
    {"place.shiftFirst", "Open a shift first to take payment. You can send the order to the kitchen unpaid."},
    {"place.offlineNeedsInternet",
     "Needs internet: QR pay, points and coupons don't work offline. Pick cash or card and remove the coupon, or wait "
     "for the connection."},
    {"place.offlineSavedTitle", "Order saved on this device ✓"},
    {"place.offlineSavedDetail", "No internet — it syncs by itself once back online"},
    {"place.offlineWaiting", "{} orders waiting on this device — connect soon"},
    {"place.offlineNoStorage",
     "Not enough tablet storage to save this sale — it is still in the cart. Connect to sync the queued orders, or "
     "free some space"},
    {"place.offlineQueueFull", "{} orders are waiting to sync — this sale is still in the cart. Connect to sync them"},
    {"holdApproval.needsInternet", "Holding an order for approval needs the internet"},
    {"holdApproval.noReply", "No reply from the server — check the orders list before holding the order again"},
    {"holdApproval.saved", "Order held for approval"},
    {"splitPay.needsInternet", "A split payment needs the internet"},
    {"splitPay.noReply", "No reply from the server — check the orders list, then start the split payment again"},
    {"layout.categoriesFailed", "Something went wrong, please try again"},
};
// Registration happens in the constructor of this static object, so no function has to be called
// for it. Everything here is in an unnamed namespace and nothing outside can refer to it: packed
// into a static library, the object file could be left out by the linker, and the texts with it.
// It has to be linked in directly or forced in.
const vel::TextTableRegistrar kLayoutCubitTextsEnRegistrar("en", kLayoutCubitTextsEn);

// Mostly colloquial Egyptian Arabic, so a new text should keep that tone. Keep the difference in
// advice between the no-answer texts: place.outcomeUnknown tells the cashier to press pay again,
// which holds because the key is kept and the same sale is sent, while holdApproval.noReply and
// splitPay.noReply send them to the orders list first. The pay button is quoted by its label, so
// the quote has to follow the label.
constexpr vel::TextEntry kLayoutCubitTextsAr[] = {
    {"place.deliveryRequired", "عنوان التوصيل والإحداثيات مطلوبين"},
    {"place.created", "تم إنشاء الطلب بنجاح"},
    {"place.outcomeUnknown", "السيرفر ما ردّش — ممكن الطلب يكون اتعمل. دوس «ادفع» تاني: مش هيتعمل مرتين."},
    {"place.roundPaymentFailed",
     "الأصناف الجديدة اتضافت على حساب الترابيزة، بس الدفع ما اتمّش — دوس «ادفع» تاني (مش هتتضاف مرتين)."},
    {"place.tableHasOpenOrder",
     "الترابيزة دي عليها طلب مفتوح — جبنا أصنافه في الكارت، الجديد بس هيتبعت. راجع ودوس «ادفع» تاني."},
    {"place.tableClosed", "الترابيزة دي اتقفلت — الأصناف الجديدة لسه في الكارت، ابعتها طلب جديد."},
    {"place.shiftFirst", "لازم تفتح وردية الأول عشان تقبض. تقدر تبعت الطلب للمطبخ من غير دفع."},
    {"place.offlineNeedsInternet",
     "محتاج نت: الدفع بـ QR والنقاط والكوبون مش بيشتغلوا من غير نت. اختار كاش أو كارت وشيل الكوبون، أو استنى النت "
     "يرجع."},
    {"place.offlineSavedTitle", "الطلب اتحفظ على الجهاز ✓"},
    {"place.offlineSavedDetail", "مفيش نت — هيتزامن لوحده أول ما النت يرجع"},
    {"place.offlineWaiting", "فيه {} طلب مستني على الجهاز — وصّل النت قريب"},
    {"place.offlineNoStorage",
     "مساحة التابلت مش كفاية نحفظ الطلب — الطلب لسه في السلة. وصّل النت عشان الطلبات المستنية تتزامن، أو فضّي مساحة"},
    {"place.offlineQueueFull", "فيه {} طلب مستني مزامنة — الطلب لسه في السلة. وصّل النت عشان يتزامنوا"},
    {"holdApproval.needsInternet", "تعليق الطلب للموافقة محتاج نت"},
    {"holdApproval.noReply", "السيرفر ما ردّش — شوف قايمة الطلبات قبل ما تعلّق الطلب تاني"},
    {"holdApproval.saved", "الطلب اتعلّق لحد الموافقة"},
    {"splitPay.needsInternet", "الدفع المقسّم محتاج نت"},
    {"splitPay.noReply", "السيرفر ما ردّش — شوف قايمة الطلبات، وبعدين ابدأ الدفع المقسّم تاني"},
    {"layout.categoriesFailed", "حصل خطأ، حاول تاني"},
};
// The tag is the same "ar" that runCreateOrder compares the API language with before it asks for
// Arabic texts. The two must stay spelled alike, or Arabic would be asked for under a name that
// has no table.
const vel::TextTableRegistrar kLayoutCubitTextsArRegistrar("ar", kLayoutCubitTextsAr);

// Long texts are split into neighbouring literals, which the compiler joins with nothing in
// between. The space before the closing quote is therefore part of the text: without it
// "registrará " and "dos veces" would run together. These texts address the cashier informally
// ("Pulsa", "Revisa"), unlike the French and German ones.
constexpr vel::TextEntry kLayoutCubitTextsEs[] = {
    {"place.deliveryRequired", "Se requieren la dirección de entrega y las coordenadas"},
    {"place.created", "Pedido creado"},
    {"place.outcomeUnknown",
     "Sin respuesta del servidor — puede que la venta ya esté registrada. Pulsa cobrar de nuevo: no se registrará "
     "dos veces."},
    {"place.roundPaymentFailed",
     "Las líneas nuevas están en la cuenta de la mesa, pero el pago no se completó — pulsa cobrar de nuevo (no se "
     "añadirán dos veces)."},
    {"place.tableHasOpenOrder",
     "Esta mesa ya tiene un pedido abierto — sus líneas están ahora en el carrito; solo se enviarán las nuevas. "
     "Revisa y cobra de nuevo."},
    {"place.tableClosed",
     "Esta mesa se cerró — las líneas nuevas siguen en el carrito; envíalas como un pedido nuevo."},
    {"place.shiftFirst", "Abre un turno primero para cobrar. Puedes enviar el pedido a cocina sin cobrar."},
    {"place.offlineNeedsInternet",
     "Requiere internet: el pago QR, los puntos y los cupones no funcionan sin conexión. Elige efectivo o tarjeta y "
     "quita el cupón, o espera a la conexión."},
    {"place.offlineSavedTitle", "Pedido guardado en este dispositivo ✓"},
    {"place.offlineSavedDetail", "Sin internet — se sincroniza solo al volver la conexión"},
    {"place.offlineWaiting", "{} pedidos esperando en este dispositivo — conéctate pronto"},
    {"place.offlineNoStorage",
     "No hay espacio suficiente en la tableta para guardar esta venta — sigue en el carrito. Conéctate para "
     "sincronizar los pedidos en cola o libera espacio"},
    {"place.offlineQueueFull",
     "{} pedidos esperan para sincronizarse — esta venta sigue en el carrito. Conéctate para sincronizarlos"},
    {"holdApproval.needsInternet", "Retener un pedido para aprobación requiere internet"},
    {"holdApproval.noReply",
     "Sin respuesta del servidor — revisa la lista de pedidos antes de volver a retener el pedido"},
    {"holdApproval.saved", "Pedido retenido para aprobación"},
    {"splitPay.needsInternet", "Un pago dividido requiere internet"},
    {"splitPay.noReply",
     "Sin respuesta del servidor — revisa la lista de pedidos y luego vuelve a empezar el pago dividido"},
    {"layout.categoriesFailed", "Algo salió mal, inténtalo de nuevo"},
};
// The whole array is passed and no row count is written here, so adding a row to the table needs
// no change on this line.
const vel::TextTableRegistrar kLayoutCubitTextsEsRegistrar("es", kLayoutCubitTextsEs);

constexpr vel::TextEntry kLayoutCubitTextsFr[] = {
    {"place.deliveryRequired", "L'adresse et les coordonnées de livraison sont requises"},
    {"place.created", "Commande créée"},
    {"place.outcomeUnknown",
     "Pas de réponse du serveur — la vente est peut-être déjà passée. Appuyez à nouveau sur encaisser\u00a0: elle ne "
     "sera pas passée deux fois."},
    {"place.roundPaymentFailed",
     "Les nouvelles lignes sont sur l'addition de la table, mais le paiement n'a pas abouti — appuyez à nouveau sur "
     "encaisser (elles ne seront pas ajoutées deux fois)."},
    {"place.tableHasOpenOrder",
     "Cette table a déjà une commande ouverte — ses lignes sont maintenant dans le panier\u00a0; seules les "
     "nouvelles seront envoyées. Vérifiez et encaissez à nouveau."},
    {"place.tableClosed",
     "Cette table a été fermée — les nouvelles lignes sont toujours dans le panier\u00a0; envoyez-les comme nouvelle "
     "commande."},
    {"place.shiftFirst",
     "Ouvrez d'abord une session pour encaisser. Vous pouvez envoyer la commande en cuisine sans l'encaisser."},
    {"place.offlineNeedsInternet",
     "Internet requis\u00a0: le paiement QR, les points et les coupons ne fonctionnent pas hors ligne. Choisissez "
     "espèces ou carte et retirez le coupon, ou attendez la connexion."},
    {"place.offlineSavedTitle", "Commande enregistrée sur cet appareil ✓"},
    {"place.offlineSavedDetail", "Pas d'internet — synchronisation automatique au retour en ligne"},
    {"place.offlineWaiting", "{} commandes en attente sur cet appareil — connectez-vous bientôt"},
    {"place.offlineNoStorage",
     "Pas assez d'espace sur la tablette pour enregistrer cette vente — elle est toujours dans le panier. "
     "Connectez-vous pour synchroniser les commandes en attente, ou libérez de l'espace"},
    {"place.offlineQueueFull",
     "{} commandes attendent la synchronisation — cette vente est toujours dans le panier. Connectez-vous pour les "
     "synchroniser"},
    {"holdApproval.needsInternet", "Mettre une commande en attente de validation nécessite internet"},
    {"holdApproval.noReply",
     "Pas de réponse du serveur — vérifiez la liste des commandes avant de remettre la commande en attente"},
    {"holdApproval.saved", "Commande en attente de validation"},
    {"splitPay.needsInternet", "Un paiement partagé nécessite internet"},
    {"splitPay.noReply",
     "Pas de réponse du serveur — vérifiez la liste des commandes, puis relancez le paiement partagé"},
    {"layout.categoriesFailed", "Un problème est survenu, veuillez réessayer"},
};
// The constructor takes its table as an argument, so each table is defined above its own
// registrar. Passing another language's table here would still compile and show the wrong
// language, so check the pair after copying a block.
const vel::TextTableRegistrar kLayoutCubitTextsFrRegistrar("fr", kLayoutCubitTextsFr);

// Simplified characters with full-width punctuation, which brings its own spacing. The measure
// word 个 follows the {} and suits every count: 1 and 12 orders read the same way. The placeholder
// has a space on both sides, to set the digits off from the characters. Texts added here should
// follow the same habits.
constexpr vel::TextEntry kLayoutCubitTextsZh[] = {
    {"place.deliveryRequired", "需要送货地址和坐标"},
    {"place.created", "订单已创建"},
    {"place.outcomeUnknown", "服务器无响应 — 这笔销售可能已经下单。请再次点击收款：不会重复下单。"},
    {"place.roundPaymentFailed", "新商品已加到桌台账单，但付款未成功 — 请再次点击收款（不会重复添加）。"},
    {"place.tableHasOpenOrder", "此桌台已有未结订单 — 其商品已载入购物车，只会发送新增商品。请核对后再次收款。"},
    {"place.tableClosed", "此桌台已关闭 — 新商品仍在购物车中，请作为新订单发送。"},
    {"place.shiftFirst", "请先开班才能收款。你可以先把订单发送到厨房，暂不收款。"},
    {"place.offlineNeedsInternet", "需要联网：QR 支付、积分和优惠券离线时无法使用。请选择现金或银行卡并移除优惠券，或等待网络恢复。"},
    {"place.offlineSavedTitle", "订单已保存在本设备 ✓"},
    {"place.offlineSavedDetail", "无网络 — 恢复联网后自动同步"},
    {"place.offlineWaiting", "本设备上有 {} 个订单待同步 — 请尽快联网"},
    {"place.offlineNoStorage", "平板存储空间不足，无法保存这笔销售 — 它仍在购物车中。请联网同步排队的订单，或释放一些空间"},
    {"place.offlineQueueFull", "有 {} 个订单待同步 — 这笔销售仍在购物车中。请联网进行同步"},
    {"holdApproval.needsInternet", "挂起订单待审批需要联网"},
    {"holdApproval.noReply", "服务器无响应 — 再次挂起订单前请先查看订单列表"},
    {"holdApproval.saved", "订单已挂起待审批"},
    {"splitPay.needsInternet", "拆分付款需要联网"},
    {"splitPay.noReply", "服务器无响应 — 请先查看订单列表，再重新开始拆分付款"},
    {"layout.categoriesFailed", "出了点问题，请重试"},
};
// The tag names the language only, with no script or region. A separate table in traditional
// characters would need a tag of its own, as this one is taken by the simplified texts.
const vel::TextTableRegistrar kLayoutCubitTextsZhRegistrar("zh", kLayoutCubitTextsZh);

// Pronouns follow the gender of the noun: "er" stands for "der Verkauf" and "sie" for "die
// Bestellungen" or "die Positionen". Exchanging such a noun means checking the rest of the text
// too, for instance "er ist noch im Warenkorb" in place.offlineNoStorage. The cashier is addressed
// with the formal "Sie", capitalised, which also keeps it apart from "sie" for the lines.
constexpr vel::TextEntry kLayoutCubitTextsDe[] = {
    {"place.deliveryRequired", "Lieferadresse und Koordinaten sind erforderlich"},
    {"place.created", "Bestellung angelegt"},
    {"place.outcomeUnknown",
     "Keine Antwort vom Server — der Verkauf ist eventuell schon erfasst. Tippen Sie erneut auf Kassieren: Er wird "
     "nicht doppelt erfasst."},
    {"place.roundPaymentFailed",
     "Die neuen Positionen stehen auf der Tischrechnung, aber die Zahlung ist nicht durchgegangen — tippen Sie "
     "erneut auf Kassieren (sie werden nicht doppelt hinzugefügt)."},
    {"place.tableHasOpenOrder",
     "Dieser Tisch hat bereits eine offene Bestellung — ihre Positionen sind jetzt im Warenkorb; nur neue werden "
     "gesendet. Prüfen Sie und kassieren Sie erneut."},
    {"place.tableClosed",
     "Dieser Tisch wurde geschlossen — die neuen Positionen sind noch im Warenkorb; senden Sie sie als neue "
     "Bestellung."},
    {"place.shiftFirst",
     "Öffnen Sie zuerst eine Schicht, um zu kassieren. Sie können die Bestellung unbezahlt an die Küche senden."},
    {"place.offlineNeedsInternet",
     "Internet nötig: QR-Zahlung, Punkte und Gutscheine funktionieren offline nicht. Wählen Sie Bargeld oder Karte "
     "und entfernen Sie den Gutschein, oder warten Sie auf die Verbindung."},
    {"place.offlineSavedTitle", "Bestellung auf diesem Gerät gespeichert ✓"},
    {"place.offlineSavedDetail", "Kein Internet — wird automatisch synchronisiert, sobald wieder online"},
    {"place.offlineWaiting", "{} Bestellungen warten auf diesem Gerät — bald verbinden"},
    {"place.offlineNoStorage",
     "Nicht genug Speicher auf dem Tablet für diesen Verkauf — er ist noch im Warenkorb. Verbinden Sie sich, um die "
     "wartenden Bestellungen zu synchronisieren, oder geben Sie Speicher frei"},
    {"place.offlineQueueFull",
     "{} Bestellungen warten auf Synchronisierung — dieser Verkauf ist noch im Warenkorb. Verbinden Sie sich, um sie "
     "zu synchronisieren"},
    {"holdApproval.needsInternet", "Eine Bestellung zur Freigabe zurückzuhalten braucht Internet"},
    {"holdApproval.noReply",
     "Keine Antwort vom Server — prüfen Sie die Bestellliste, bevor Sie die Bestellung erneut zurückhalten"},
    {"holdApproval.saved", "Bestellung zur Freigabe zurückgehalten"},
    {"splitPay.needsInternet", "Eine aufgeteilte Zahlung braucht Internet"},
    {"splitPay.noReply",
     "Keine Antwort vom Server — prüfen Sie die Bestellliste und starten Sie die aufgeteilte Zahlung erneut"},
    {"layout.categoriesFailed", "Etwas ist schiefgelaufen, bitte erneut versuchen"},
};
// Within this file static objects are constructed from top to bottom, so German registers last.
// The order relative to other source files is not fixed by the language, so no static object
// elsewhere may count on these texts during its own construction. A further language needs its
// table and registrar inside this same unnamed namespace, with all the keys above.
const vel::TextTableRegistrar kLayoutCubitTextsDeRegistrar("de", kLayoutCubitTextsDe);

}  // namespace
