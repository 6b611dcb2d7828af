// Texts of the main screen and its navigation.
#include "core/i18n/text_tables.h"

namespace {

// Supplies the main screen's wording in six languages as constant key and text pairs. Each array
// holds one language, and a registrar object at the end of the file ties it to a language code
// while the program's static objects are being constructed, so no function here has to be called.
// The same fifteen keys stand in the same order in all six arrays. A key added, renamed or dropped
// in one has to change in the other five too, since the compiler does not compare them.
constexpr vel::TextEntry kMainScreenEnglish[] = {
    {"nav.openMenu", "Menu"},
    {"nav.collapse", "Collapse"},
    {"nav.groupSell", "SELL"},
    {"nav.groupStore", "STORE"},
    {"nav.bellNew", "new"},
    {"nav.devicesOk", "All devices working"},
    {"nav.devicesWarn", "A device needs fixing"},
    {"kitchenPrint.onlineChip", "Kitchen screen online"},
    {"kitchenPrint.offlineChip", "Kitchen screen offline"},
    {"session.pageLocked", "This page is no longer open to your account"},
    {"main.leaveTitle", "Leave the till?"},
    {"main.leaveConfirm", "Leave"},
    {"main.leaveCancel", "Keep selling"},
    {"main.leaveCartKept", "The cart stays saved and comes back when you reopen."},
    {"main.branchChosen", "Branch selected — tap confirm to place the order again"},
};

// The wording is everyday Egyptian Arabic, not the formal written language, so new entries should
// keep that tone. The letters are stored in reading order; an editor that shows them right to left
// may seem to swap key and text.
constexpr vel::TextEntry kMainScreenArabic[] = {
    {"nav.openMenu", "القائمة"},
    {"nav.collapse", "تصغير"},
    {"nav.groupSell", "البيع"},
    {"nav.groupStore", "المحل"},
    {"nav.bellNew", "فيه جديد"},
    {"nav.devicesOk", "كل الأجهزة شغالة"},
    {"nav.devicesWarn", "فيه جهاز محتاج تصليح"},
    {"kitchenPrint.onlineChip", "شاشة المطبخ شغالة"},
    {"kitchenPrint.offlineChip", "شاشة المطبخ مش متصلة"},
    {"session.pageLocked", "الصفحة دي مبقتش مفتوحة لحسابك"},
    {"main.leaveTitle", "تخرج من البيع؟"},
    {"main.leaveConfirm", "خروج"},
    {"main.leaveCancel", "كمّل البيع"},
    {"main.leaveCartKept", "السلة هتفضل محفوظة وترجع لما تفتح تاني."},
    {"main.branchChosen", "اخترنا الفرع — دوس تأكيد عشان تبعت الطلب تاني"},
};

// Addresses the user informally ("tu cuenta", "toca"), unlike the French and German tables.
// Questions need the opening mark as well, as in "¿Salir de la caja?".
constexpr vel::TextEntry kMainScreenSpanish[] = {
    {"nav.openMenu", "Menú"},
    {"nav.collapse", "Contraer"},
    {"nav.groupSell", "VENTA"},
    {"nav.groupStore", "TIENDA"},
    {"nav.bellNew", "nuevo"},
    {"nav.devicesOk", "Todos los dispositivos funcionan"},
    {"nav.devicesWarn", "Un dispositivo necesita revisión"},
    {"kitchenPrint.onlineChip", "Pantalla de cocina conectada"},
    {"kitchenPrint.offlineChip", "Pantalla de cocina sin conexión"},
    {"session.pageLocked", "Esta página ya no está disponible para tu cuenta"},
    {"main.leaveTitle", "¿Salir de la caja?"},
    {"main.leaveConfirm", "Salir"},
    {"main.leaveCancel", "Seguir vendiendo"},
    {"main.leaveCartKept", "El carrito queda guardado y vuelve cuando reabras."},
    {"main.branchChosen", "Sucursal elegida — toca confirmar para enviar el pedido de nuevo"},
};

constexpr vel::TextEntry kMainScreenFrench[] = {
    {"nav.openMenu", "Menu"},
    {"nav.collapse", "Réduire"},
    {"nav.groupSell", "VENTE"},
    {"nav.groupStore", "MAGASIN"},
    {"nav.bellNew", "nouveau"},
    {"nav.devicesOk", "Tous les appareils fonctionnent"},
    {"nav.devicesWarn", "Un appareil doit être réparé"},
    {"kitchenPrint.onlineChip", "Écran cuisine en ligne"},
    {"kitchenPrint.offlineChip", "Écran cuisine hors ligne"},
    {"session.pageLocked", "Cette page n'est plus accessible à votre compte"},
    {"main.leaveTitle", "Quitter la caisse\u00a0?"},
    {"main.leaveConfirm", "Quitter"},
    {"main.leaveCancel", "Continuer à vendre"},
    {"main.leaveCartKept", "Le panier reste enregistré et revient à la réouverture."},
    {"main.branchChosen", "Établissement choisi — touchez confirmer pour repasser la commande"},
};

// Sentences use full-width punctuation such as "？" and "。", which already takes a full character's
// width, so no space follows it. The group titles have no capitals to carry the heading style.
constexpr vel::TextEntry kMainScreenChinese[] = {
    {"nav.openMenu", "菜单"},
    {"nav.collapse", "收起"},
    {"nav.groupSell", "销售"},
    {"nav.groupStore", "店铺"},
    {"nav.bellNew", "新"},
    {"nav.devicesOk", "所有设备运行正常"},
    {"nav.devicesWarn", "有设备需要修复"},
    {"kitchenPrint.onlineChip", "厨房屏幕在线"},
    {"kitchenPrint.offlineChip", "厨房屏幕离线"},
    {"session.pageLocked", "你的账号已无法访问此页面"},
    {"main.leaveTitle", "离开收银机？"},
    {"main.leaveConfirm", "离开"},
    {"main.leaveCancel", "继续销售"},
    {"main.leaveCartKept", "购物车会保存，重新打开时恢复。"},
    {"main.branchChosen", "已选择门店 — 点击确认重新下单"},
};

// Uses the formal "Sie" and "Ihr". Several texts run much longer than the English, for example the
// saved cart line, so a layout that fits English can still be too narrow here.
constexpr vel::TextEntry kMainScreenGerman[] = {
    {"nav.openMenu", "Menü"},
    {"nav.collapse", "Einklappen"},
    {"nav.groupSell", "VERKAUF"},
    {"nav.groupStore", "GESCHÄFT"},
    {"nav.bellNew", "neu"},
    {"nav.devicesOk", "Alle Geräte funktionieren"},
    {"nav.devicesWarn", "Ein Gerät muss repariert werden"},
    {"kitchenPrint.onlineChip", "Küchenbildschirm online"},
    {"kitchenPrint.offlineChip", "Küchenbildschirm offline"},
    {"session.pageLocked", "Diese Seite ist für Ihr Konto nicht mehr freigegeben"},
    {"main.leaveTitle", "Kasse verlassen?"},
    {"main.leaveConfirm", "Verlassen"},
    {"main.leaveCancel", "Weiter verkaufen"},
    {"main.leaveCartKept", "Der Warenkorb bleibt gespeichert und ist beim nächsten Öffnen wieder da."},
    {"main.branchChosen", "Filiale gewählt — tippen Sie auf Bestätigen, um die Bestellung erneut aufzugeben"},
};

// Constructing these objects is their whole effect; nothing else in the file reads them. The
// arrays are constexpr and so are ready before any constructor runs, whatever order the program's
// source files are initialised in, and they last until the program ends. A new language needs both
// an array and a registrar line with its code.
const vel::TextTableRegistrar kMainScreenEnglishTable("en", kMainScreenEnglish);
const vel::TextTableRegistrar kMainScreenArabicTable("ar", kMainScreenArabic);
const vel::TextTableRegistrar kMainScreenSpanishTable("es", kMainScreenSpanish);
const vel::TextTableRegistrar kMainScreenFrenchTable("fr", kMainScreenFrench);
const vel::TextTableRegistrar kMainScreenChineseTable("zh", kMainScreenChinese);
const vel::TextTableRegistrar kMainScreenGermanTable("de", kMainScreenGerman);

}  // namespace
