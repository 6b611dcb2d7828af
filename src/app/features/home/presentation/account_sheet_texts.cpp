// Texts of the navigation's account footer and sheet.
#include "core/i18n/text_tables.h"

namespace {

// Only nav.shiftSince has a placeholder, and PosShiftFooter::shiftLine passes exactly one argument
// for it, a time such as "07:05". Each translation needs its single {}, or the time has nowhere to
// go. The same seven keys appear in all six tables.
constexpr vel::TextEntry kAccountEnglish[] = {
    {"nav.noShift", "No open shift"},
    {"nav.shiftOpen", "Shift open"},
    {"nav.shiftSince", "Shift since {}"},
    {"account.lock", "Lock screen"},
    {"account.switch", "Switch employee"},
    {"account.switchHint", "Your cart is kept under your name"},
    {"account.signOut", "Sign out"},
};

// The switch hint says more than the English one: the cart also comes back when the cashier signs
// in again. Both wordings depend on the cart being parked under the outgoing cashier.
constexpr vel::TextEntry kAccountArabic[] = {
    {"nav.noShift", "مفيش وردية مفتوحة"},
    {"nav.shiftOpen", "الوردية مفتوحة"},
    {"nav.shiftSince", "الوردية من {}"},
    {"account.lock", "قفل الشاشة"},
    {"account.switch", "تبديل الموظف"},
    {"account.switchHint", "السلة بتتحفظ باسمك وترجعلك لما تدخل تاني"},
    {"account.signOut", "تسجيل خروج"},
};

constexpr vel::TextEntry kAccountSpanish[] = {
    {"nav.noShift", "Sin turno abierto"},
    {"nav.shiftOpen", "Turno abierto"},
    {"nav.shiftSince", "Turno desde {}"},
    {"account.lock", "Bloquear pantalla"},
    {"account.switch", "Cambiar de empleado"},
    {"account.switchHint", "Tu carrito se guarda a tu nombre"},
    {"account.signOut", "Cerrar sesión"},
};

// The apostrophes are plain ASCII ones, and a shift is a "session" here as in the side bar's
// title.
constexpr vel::TextEntry kAccountFrench[] = {
    {"nav.noShift", "Aucune session ouverte"},
    {"nav.shiftOpen", "Session ouverte"},
    {"nav.shiftSince", "Session depuis {}"},
    {"account.lock", "Verrouiller l'écran"},
    {"account.switch", "Changer d'employé"},
    {"account.switchHint", "Votre panier est conservé à votre nom"},
    {"account.signOut", "Se déconnecter"},
};

// The time comes first in this language, "07:05 开班", so code must not assume that {} ends the
// text.
constexpr vel::TextEntry kAccountChinese[] = {
    {"nav.noShift", "未开班"},
    {"nav.shiftOpen", "已开班"},
    {"nav.shiftSince", "{} 开班"},
    {"account.lock", "锁定屏幕"},
    {"account.switch", "切换员工"},
    {"account.switchHint", "你的购物车会以你的名字保留"},
    {"account.signOut", "退出登录"},
};

constexpr vel::TextEntry kAccountGerman[] = {
    {"nav.noShift", "Keine offene Schicht"},
    {"nav.shiftOpen", "Schicht offen"},
    {"nav.shiftSince", "Schicht seit {}"},
    {"account.lock", "Bildschirm sperren"},
    {"account.switch", "Mitarbeiter wechseln"},
    {"account.switchHint", "Ihr Warenkorb bleibt unter Ihrem Namen gespeichert"},
    {"account.signOut", "Abmelden"},
};

// As with the side bar's tables, a language is registered by its object alone: a new array without
// a registrar line compiles but is never handed over. Both files use the same six language codes.
const vel::TextTableRegistrar kAccountEnglishTable("en", kAccountEnglish);
const vel::TextTableRegistrar kAccountArabicTable("ar", kAccountArabic);
const vel::TextTableRegistrar kAccountSpanishTable("es", kAccountSpanish);
const vel::TextTableRegistrar kAccountFrenchTable("fr", kAccountFrench);
const vel::TextTableRegistrar kAccountChineseTable("zh", kAccountChinese);
const vel::TextTableRegistrar kAccountGermanTable("de", kAccountGerman);

}  // namespace
