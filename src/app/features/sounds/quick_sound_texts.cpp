// Texts of the navigation's quick sound button.
#include "core/i18n/text_tables.h"

namespace {

// The keys are the ones QuickSoundModel asks for. mutedPrefix keeps its trailing space because
// label() joins the countdown straight to it: "Muted 9:05".
constexpr vel::TextEntry kQuickSoundEnglish[] = {
    {"quickSound.always", "Always"},
    {"quickSound.mutedForGood", "Muted for good"},
    {"quickSound.mutedPrefix", "Muted "},
    {"quickSound.sound", "Sound"},
    {"quickSound.remoteNote", "Manager turned sound on from the store dashboard"},
    {"quickSound.soundOn", "Sound on"},
    {"quickSound.hint", "Tap: mute 10 min · Long press: mute for good (manager PIN) · Tap while muted: sound on"},
};

// Holds the same seven keys as the English table; a key added to one belongs in the other too.
constexpr vel::TextEntry kQuickSoundArabic[] = {
    {"quickSound.always", "دايماً"},
    {"quickSound.mutedForGood", "صامت دايماً"},
    {"quickSound.mutedPrefix", "صامت "},
    {"quickSound.sound", "الصوت"},
    {"quickSound.remoteNote", "المدير شغّل الصوت من لوحة المحل"},
    {"quickSound.soundOn", "الصوت رجع"},
    {"quickSound.hint", "دوسة: صامت 10 دقايق · دوسة طويلة: صامت دايماً (PIN المدير) · دوسة وهو صامت: الصوت يرجع"},
};

// Constructed during static initialisation; the constexpr tables they take are ready before that.
const vel::TextTableRegistrar kQuickSoundEnglishTable("en", kQuickSoundEnglish);
const vel::TextTableRegistrar kQuickSoundArabicTable("ar", kQuickSoundArabic);

}  // namespace
