// Texts of the cart's customer sheet and chip, the delivery drop-off dialog
// and card, and the note dialog with its quick-note chips.
#include "core/i18n/text_tables.h"

namespace {

// Keys come in two kinds: whole English phrases, which here map to themselves, and dotted names
// such as "delivery.fee", whose wording exists only in the value. Rewording a value leaves its key
// alone, but changing a key means changing it in the Arabic table and wherever it is looked up.
// Placeholders belong to the text: with 12 filled in, "Will earn {} pts" reads "Will earn 12 pts".
constexpr vel::TextEntry kCartSheetEnglish[] = {
    // Customer on the cart.
    {"Attach customer", "Attach customer"},
    {"Search by phone or email", "Search by phone or email"},
    {"Add new customer", "Add new customer"},
    {"No customers found", "No customers found"},
    {"customers.recent", "Recent customers"},
    {"Remove customer", "Remove customer"},
    {"customerNote.pinned", "Pinned note"},
    {"pts", "pts"},
    {"offers.willEarn", "Will earn {} pts"},
    // Delivery drop-off.
    {"delivery.details", "Delivery details"},
    {"Enter the customer drop-off address and coordinates", "Enter the customer drop-off address and coordinates"},
    {"Delivery address", "Delivery address"},
    {"Latitude", "Latitude"},
    {"Longitude", "Longitude"},
    {"delivery.customerPhone", "Customer phone"},
    {"delivery.contactName", "Contact name"},
    {"delivery.notes", "Notes for the driver"},
    {"delivery.fee", "Delivery fee"},
    {"delivery.cod", "Cash on delivery"},
    {"delivery.codHint", "The driver collects the payment"},
    {"delivery.prepaid", "Prepaid"},
    {"Delivery address and coordinates are required", "Delivery address and coordinates are required"},
    {"Latitude must be -90..90 and longitude -180..180", "Latitude must be -90..90 and longitude -180..180"},
    {"delivery.invalidPhone", "Enter a valid phone number"},
    {"delivery.invalidFee", "Enter a valid delivery fee"},
    // Notes.
    {"posOrders.orderNoteTitle", "Order note"},
    {"posOrders.itemNoteTitle", "Note for {name}"},
    {"posOrders.orderNote", "Order note"},
    {"notes.saveShortcut", "Save as quick note"},
    {"Add Notes", "Add Notes"},
    {"Save", "Save"},
    {"Cancel", "Cancel"},
};

// Holds the same keys as the English table, in the same order, which makes a missing entry easy to
// spot when the two are compared. The keys stay in English and must match exactly, including case,
// dots and spaces. {} and {name} are kept as they are inside the Arabic sentence, where they may
// stand at another place.
constexpr vel::TextEntry kCartSheetArabic[] = {
    {"Attach customer", "ربط عميل"},
    {"Search by phone or email", "ابحث بالجوال أو البريد الإلكتروني"},
    {"Add new customer", "إضافة عميل جديد"},
    {"No customers found", "لا يوجد عملاء"},
    {"customers.recent", "عملاء مؤخرًا"},
    {"Remove customer", "إزالة العميل"},
    {"customerNote.pinned", "ملاحظة مثبتة"},
    {"pts", "نقطة"},
    {"offers.willEarn", "سيكسب {} نقطة"},
    {"delivery.details", "بيانات التوصيل"},
    {"Enter the customer drop-off address and coordinates", "أدخل عنوان تسليم العميل وإحداثياته"},
    {"Delivery address", "عنوان التوصيل"},
    {"Latitude", "خط العرض"},
    {"Longitude", "خط الطول"},
    {"delivery.customerPhone", "جوال العميل"},
    {"delivery.contactName", "اسم المستلم"},
    {"delivery.notes", "ملاحظات للسائق"},
    {"delivery.fee", "رسوم التوصيل"},
    {"delivery.cod", "الدفع عند الاستلام"},
    {"delivery.codHint", "يحصّل السائق المبلغ"},
    {"delivery.prepaid", "مدفوع مسبقًا"},
    {"Delivery address and coordinates are required", "عنوان التوصيل والإحداثيات مطلوبة"},
    {"Latitude must be -90..90 and longitude -180..180", "يجب أن يكون خط العرض بين -90 و90 وخط الطول بين -180 و180"},
    {"delivery.invalidPhone", "أدخل رقم جوال صحيحًا"},
    {"delivery.invalidFee", "أدخل رسوم توصيل صحيحة"},
    {"posOrders.orderNoteTitle", "ملاحظة الطلب"},
    {"posOrders.itemNoteTitle", "ملاحظة على {name}"},
    {"posOrders.orderNote", "ملاحظة الطلب"},
    {"notes.saveShortcut", "حفظ كملاحظة سريعة"},
    {"Add Notes", "أضف ملاحظات"},
    {"Save", "حفظ"},
    {"Cancel", "إلغاء"},
};

// Nothing calls this object by name: its constructor receives the table during static
// initialisation. The array is constexpr, so it is complete before any such constructor runs. In a
// static library, a linker may leave out an object file that nothing refers to, and the
// registration with it.
const vel::TextTableRegistrar kCartSheetEnglishTable("en", kCartSheetEnglish);
// The language code must go with the matching array, since both arrays have the same type and a
// swap would still compile.
const vel::TextTableRegistrar kCartSheetArabicTable("ar", kCartSheetArabic);

}  // namespace
