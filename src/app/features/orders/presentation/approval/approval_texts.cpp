// Texts of the manager approval dialog and of editing an order's items.
#include "core/i18n/text_tables.h"

namespace {

// Some keys are bound to code. The approval.reason keys end in the wire texts of voidReasonWire(),
// so a new reason code needs a matching entry in both tables. ManagerApprovalCubit::update() puts
// brackets around approval.owner, so that text has none, while approval.you is added as it stands
// and brings its own: a label can read Sara (Owner) (you). The 4 to 6 digits named in the hint and
// the setup intro repeat the rule of isValidApprovalPin() and must change together with it.
constexpr vel::TextEntry kApprovalEnglish[] = {
    {"approval.approver", "Approving manager"},
    {"approval.owner", "Owner"},
    {"approval.you", "(you)"},
    {"approval.loading", "Loading managers…"},
    {"approval.loadFailed", "Could not load managers"},
    {"approval.retry", "Retry"},
    {"approval.empty",
     "No manager has an approval PIN yet. Ask the owner or a manager to sign in on this till and set theirs here, or "
     "from the store dashboard → Users."},
    {"approval.reasonLabel", "Reason"},
    {"approval.reason.wrong_item", "Wrong item"},
    {"approval.reason.customer_cancel", "Customer cancelled"},
    {"approval.reason.equipment_fail", "Equipment failure"},
    {"approval.reason.free_key", "Other"},
    {"approval.note", "Note (optional)"},
    {"approval.stock.question", "What happens to the order's ingredients?"},
    {"approval.stock.restock", "Return them to stock"},
    {"approval.stock.restockHint", "Not prepared yet, or the ingredients can be reused"},
    {"approval.stock.waste", "Record them as waste"},
    {"approval.stock.wasteHint", "Already prepared and cannot be reused"},
    {"approval.pin", "Manager PIN"},
    {"approval.pinHint", "4 to 6 digits"},
    {"approval.approve", "Approve"},
    {"approval.back", "Back"},
    {"approval.setup.open", "I'm in charge — set my PIN and approve"},
    {"approval.setup.intro",
     "You haven't set an approval PIN yet. Pick 4 to 6 digits; you'll approve with it now and from now on."},
    {"approval.setup.newPin", "New approval PIN"},
    {"approval.setup.confirmPin", "Confirm the PIN"},
    {"approval.setup.save", "Save my PIN and approve"},
    {"approval.setup.pickOther", "Pick another manager"},
    {"approval.setup.mismatch", "The two PINs don't match — enter the confirmation again"},
    {"Something went wrong", "Something went wrong"},
    {"orders.action.modified", "Order updated"},
    {"orders.action.changedElsewhere",
     "This order was changed on another device — review your edit and send it again"},
};

// Has the same keys as kApprovalEnglish in the same order; an entry added there belongs here too.
// The bracket rule for approval.owner and approval.you holds here as well. The cubit looks up its
// error texts when the error happens and keeps the finished string in its state, so an error
// already on show stays in the language it was raised in.
constexpr vel::TextEntry kApprovalArabic[] = {
    {"approval.approver", "المدير المعتمد"},
    {"approval.owner", "المالك"},
    {"approval.you", "(أنت)"},
    {"approval.loading", "جار تحميل المديرين…"},
    {"approval.loadFailed", "تعذر تحميل قائمة المديرين"},
    {"approval.retry", "إعادة المحاولة"},
    {"approval.empty",
     "مفيش مدير ليه رمز موافقة لسه. خلّي المالك أو المدير يدخل على الجهاز ده ويضبط رمزه من هنا، أو من لوحة المتجر ← "
     "المستخدمون."},
    {"approval.reasonLabel", "السبب"},
    {"approval.reason.wrong_item", "صنف خاطئ"},
    {"approval.reason.customer_cancel", "العميل ألغى"},
    {"approval.reason.equipment_fail", "عطل في الجهاز"},
    {"approval.reason.free_key", "سبب آخر"},
    {"approval.note", "ملاحظة (اختياري)"},
    {"approval.stock.question", "ماذا يحدث لمكونات الطلب؟"},
    {"approval.stock.restock", "إعادتها إلى المخزون"},
    {"approval.stock.restockHint", "لم يحضر الطلب أو يمكن استخدام المكونات مرة أخرى"},
    {"approval.stock.waste", "تسجيلها كهدر"},
    {"approval.stock.wasteHint", "حضرت المكونات ولا يمكن إعادة استخدامها"},
    {"approval.pin", "رمز المدير"},
    {"approval.pinHint", "من 4 إلى 6 أرقام"},
    {"approval.approve", "موافقة"},
    {"approval.back", "رجوع"},
    {"approval.setup.open", "أنا المسؤول — اضبط رمزي ووافق"},
    {"approval.setup.intro", "لسه ما ضبطتش رمز موافقة. اختار من 4 لـ 6 أرقام؛ هتوافق بيه دلوقتي وبعد كده."},
    {"approval.setup.newPin", "رمز الموافقة الجديد"},
    {"approval.setup.confirmPin", "أكّد الرمز"},
    {"approval.setup.save", "احفظ رمزي ووافق"},
    {"approval.setup.pickOther", "اختار مدير تاني"},
    {"approval.setup.mismatch", "الرمزين مش زي بعض — اكتب التأكيد تاني"},
    {"Something went wrong", "حدث خطأ ما"},
    {"orders.action.modified", "تم تحديث الطلب"},
    {"orders.action.changedElsewhere", "الأوردر اتعدّل من جهاز تاني — راجع التعديل وابعته تاني"},
};

// Like the table above it, this is registered by a constructor that runs during static
// initialisation, so the object must stay even though no code names it.
const vel::TextTableRegistrar kApprovalEnglishTable("en", kApprovalEnglish);
// The language code is all that marks these texts as Arabic; the keys are the same in both tables,
// so a wrong code here would not show up as a missing key.
const vel::TextTableRegistrar kApprovalArabicTable("ar", kApprovalArabic);

}  // namespace
