// The main state's placement and catalog texts. The placement texts follow
// the preference "lang" (Arabic when missing or "ar").
#include "core/i18n/text_tables.h"

namespace {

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
const vel::TextTableRegistrar kLayoutCubitTextsEnRegistrar("en", kLayoutCubitTextsEn);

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
const vel::TextTableRegistrar kLayoutCubitTextsArRegistrar("ar", kLayoutCubitTextsAr);

}  // namespace
