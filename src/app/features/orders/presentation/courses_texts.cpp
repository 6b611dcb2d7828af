// Texts of an order's courses: the panel of the order details dialog, the
// notices of holding and firing, and the cart line's course picker.
#include "core/i18n/text_tables.h"

namespace {

// The keys are looked up as strings at run time, so the compiler won't notice a renamed one. Words
// in braces, such as {n} and {list}, are filled in by name and must keep their spelling.
constexpr vel::TextEntry kCoursesEnglish[] = {
    {"courses.title", "Courses"},
    {"courses.held", "Waiting for the call"},
    {"courses.fired", "In the kitchen"},
    {"courses.fire", "Fire to kitchen"},
    {"courses.hold", "Hold"},
    {"courses.heldDone", "Course {n} held — the kitchen waits for the call"},
    {"courses.firedDone", "Course {n} sent to the kitchen"},
    {"courses.autoHeld", "Courses {list} are waiting — fire them from the order when ready"},
    {"courses.autoHoldFailed", "Could not hold courses {list} — hold them from the order"},
    {"courses.pickTitle", "Course of this line"},
    {"courses.pickHint", "The first course goes to the kitchen at once; later ones wait until you fire them."},
    {"courses.none", "No course"},
};

// Holds the same keys as the English table, with the same placeholders in each text; a key added
// to or renamed in one table needs the same change in the other.
constexpr vel::TextEntry kCoursesArabic[] = {
    {"courses.title", "الكورسات"},
    {"courses.held", "مستني الإشارة"},
    {"courses.fired", "في المطبخ"},
    {"courses.fire", "اطلق للمطبخ"},
    {"courses.hold", "امسك"},
    {"courses.heldDone", "كورس {n} اتمسك — المطبخ هيستنى الإشارة"},
    {"courses.firedDone", "كورس {n} اتبعت للمطبخ"},
    {"courses.autoHeld", "الكورسات {list} مستنية الإشارة — اطلقها من الطلب لما تجهز"},
    {"courses.autoHoldFailed", "ما قدرناش نمسك الكورسات {list} — امسكها من الطلب"},
    {"courses.pickTitle", "كورس الصنف ده"},
    {"courses.pickHint", "أول كورس بيروح المطبخ على طول، والباقي بيستنى لحد ما تطلقه."},
    {"courses.none", "من غير كورس"},
};

// Constructed during static initialisation, which is what hands the tables over; nothing calls
// into this code by name.
const vel::TextTableRegistrar kCoursesEnglishTable("en", kCoursesEnglish);
const vel::TextTableRegistrar kCoursesArabicTable("ar", kCoursesArabic);

}  // namespace
