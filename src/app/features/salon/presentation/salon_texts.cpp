// Texts of the salon's day board: the appointment statuses, the cards and
// their actions, the board's notices.
#include "core/i18n/text_tables.h"

namespace {

// Holds the same 25 keys as the Arabic table, in the same order, so a key added, renamed or
// dropped here needs the same change there. A state and the action leading to it have separate
// keys even where the words agree: "salon.status.no_show" and "salon.no_show_action" both read
// "No-show", but "Checked in" and "Check in" differ.
constexpr vel::TextEntry kSalonEnglish[] = {
    {"salon.status.booked", "Booked"},
    {"salon.status.confirmed", "Confirmed"},
    {"salon.status.checked_in", "Checked in"},
    {"salon.status.completed", "Completed"},
    {"salon.status.no_show", "No-show"},
    {"salon.status.cancelled", "Cancelled"},
    {"salon.appointments_title", "Today's appointments"},
    {"salon.walk_in_booking", "Walk-in"},
    {"salon.refresh", "Refresh"},
    {"booking.salon.new_booking", "New booking"},
    {"salon.retry", "Retry"},
    {"salon.no_appointments_today", "No appointments today"},
    {"salon.home_visit", "Home visit"},
    {"salon.check_in", "Check in"},
    {"salon.no_show_action", "No-show"},
    {"salon.cancel_action", "Cancel appointment"},
    {"salon.checkout", "Checkout"},
    {"salon.cancel_confirm", "Cancel this appointment? The client's slot is freed."},
    {"salon.action_failed", "That did not go through. Try again."},
    {"salon.booking_created", "Appointment booked"},
    {"booking.salon.saved", "Booked for {name}: {when}"},
    {"salon.ticket_not_in_build", "The appointment ticket is not in this build yet"},
    {"salon.checkout_not_in_build", "Paying for an appointment is not in this build yet"},
    {"salon.walk_in_not_in_build", "Walk-in booking is not in this build yet"},
    {"salon.booking_not_in_build", "The booking sheet is not in this build yet"},
};

// Worded in everyday Egyptian Arabic. {name} and {when} are placeholders and keep their Latin
// spelling, as in the English entry. The strings are stored in reading order, so an editor that
// lays them out right to left may show a placeholder elsewhere than where it is stored.
constexpr vel::TextEntry kSalonArabic[] = {
    {"salon.status.booked", "محجوز"},
    {"salon.status.confirmed", "متأكد"},
    {"salon.status.checked_in", "وصل"},
    {"salon.status.completed", "خلص"},
    {"salon.status.no_show", "ماجاش"},
    {"salon.status.cancelled", "اتلغى"},
    {"salon.appointments_title", "مواعيد النهارده"},
    {"salon.walk_in_booking", "زبون من غير حجز"},
    {"salon.refresh", "حدّث"},
    {"booking.salon.new_booking", "حجز جديد"},
    {"salon.retry", "حاول تاني"},
    {"salon.no_appointments_today", "مفيش مواعيد النهارده"},
    {"salon.home_visit", "زيارة في البيت"},
    {"salon.check_in", "وصل"},
    {"salon.no_show_action", "ماجاش"},
    {"salon.cancel_action", "إلغاء الموعد"},
    {"salon.checkout", "الحساب"},
    {"salon.cancel_confirm", "تلغي الموعد ده؟ الوقت هيفضى لغيره."},
    {"salon.action_failed", "ماتمّش. جرّب تاني."},
    {"salon.booking_created", "الموعد اتحجز"},
    {"booking.salon.saved", "اتحجز لـ {name}: {when}"},
    {"salon.ticket_not_in_build", "تذكرة الموعد لسه مش في النسخة دي"},
    {"salon.checkout_not_in_build", "دفع الموعد لسه مش في النسخة دي"},
    {"salon.walk_in_not_in_build", "حجز الزبون اللي من غير ميعاد لسه مش في النسخة دي"},
    {"salon.booking_not_in_build", "شاشة الحجز لسه مش في النسخة دي"},
};

// Built during static initialization, with no call from elsewhere in this file. The tables are
// constexpr, so their entries are already in place when these constructors run, and they last as
// long as the program.
const vel::TextTableRegistrar kSalonEnglishTable("en", kSalonEnglish);
// Built after the English one, since objects in one file are initialized in the order they are
// defined.
const vel::TextTableRegistrar kSalonArabicTable("ar", kSalonArabic);

}  // namespace
