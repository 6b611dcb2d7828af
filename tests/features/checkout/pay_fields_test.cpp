// The pre-placement steps every pay page runs: the payment note with an
// InstaPay reference, the default order options and the dialog's choices,
// and the manual card slip's check and block.
#include <gtest/gtest.h>

#include "features/checkout/domain/pay_fields.h"

namespace vel {
namespace {

// The reference counts for InstaPay alone, so "1234" typed under cash is left out. Note and
// reference are trimmed, a blank one leaves no separator behind, and with neither the result is no
// value at all, not an empty text.
TEST(PayFields, ThePaymentNoteAndTheInstapayReferenceMakeThePaymentNotes)
{
  struct Case {
    const char* note;
    const char* method;
    const char* reference;
    // Chooses the language of the label before the reference; the note itself is kept as typed.
    bool english;
    std::optional<QString> paymentNotes;
  };
  const Case cases[] = {
      {"", "cash", "", true, std::nullopt},
      {"  tip  ", "cash", "1234", true, QStringLiteral("tip")},
      {"", "instapay", "1234", true, QStringLiteral("InstaPay ref: 1234")},
      {"tip", "instapay", "1234", true, QStringLiteral("tip · InstaPay ref: 1234")},
      {"tip", "instapay", "1234", false, QStringLiteral("tip · مرجع إنستاباي: 1234")},
      {"tip", "instapay", "  ", true, QStringLiteral("tip")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.note) + "|" + c.method + "|" + c.reference);
    PayDraftFields draft;
    pay_fields::syncPaymentFields(draft, QString::fromUtf8(c.note), QString::fromLatin1(c.method),
                                  QString::fromLatin1(c.reference), c.english);
    EXPECT_EQ(draft.paymentNotes, c.paymentNotes);
    EXPECT_EQ(draft.method, QString::fromLatin1(c.method));
  }
}

// The payment note also goes into the order's general notes, but only where these are blank, so
// "no onions" is not overwritten by a remark about the payment.
TEST(PayFields, APaymentNoteFillsBlankNotesOnly)
{
  PayDraftFields blank;
  pay_fields::syncPaymentFields(blank, QStringLiteral("on the card"), QStringLiteral("credit"), {}, true);
  EXPECT_EQ(blank.notes, QStringLiteral("on the card"));
  PayDraftFields kept;
  kept.notes = QStringLiteral("no onions");
  pay_fields::syncPaymentFields(kept, QStringLiteral("on the card"), QStringLiteral("credit"), {}, true);
  EXPECT_EQ(kept.notes, QStringLiteral("no onions"));
}

// Kitchen screens matter for a takeaway: without them it is completed at once, with them it starts
// as pending. A delivery is pending either way.
TEST(PayFields, DefaultOrderOptionsByOrderTypeAndKitchenScreens)
{
  struct Case {
    const char* orderType;
    bool kds;
    const char* status;
  };
  const Case cases[] = {
      {"take_away", false, "completed"},
      {"take_away", true, "pending"},
      {"table", false, "completed"},
      {"delivery", false, "pending"},
      {"delivery", true, "pending"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.orderType) + (c.kds ? " kds" : ""));
    PayDraftFields draft;
    draft.orderType = QString::fromLatin1(c.orderType);
    // The draft starts with the opposite of what is expected, pending, held and cash on delivery,
    // so a default that is not written shows up as a failure.
    draft.paymentStatus = QStringLiteral("pending");
    draft.holdForApproval = true;
    draft.isCod = true;
    QString pager;
    // The result tells the caller whether the order is a delivery. The pager is changed in place,
    // and a blank one becomes "1".
    const bool delivery = pay_fields::applyDefaultOrderOptions(draft, pager, c.kds);
    EXPECT_EQ(delivery, draft.orderType == u"delivery");
    EXPECT_EQ(pager, QStringLiteral("1"));
    EXPECT_EQ(draft.status, QString::fromLatin1(c.status));
    EXPECT_EQ(draft.paymentStatus, QStringLiteral("paid"));
    EXPECT_FALSE(draft.holdForApproval);
    // Only a delivery's cash on delivery is cleared.
    EXPECT_EQ(draft.isCod, delivery ? std::optional<bool>(false) : std::optional<bool>(true));
  }
  PayDraftFields typed;
  QString pager = QStringLiteral("17");
  pay_fields::applyDefaultOrderOptions(typed, pager, false);
  EXPECT_EQ(pager, QStringLiteral("17")) << "a typed pager stays";
}

// One function writes the choice into the draft and the other reads it back for the dialog. Hold
// and send to kitchen both leave the status at "pending", so holdForApproval is what tells them
// apart when the dialog opens again.
TEST(PayFields, TheKitchenChoicesAndWhatTheDialogShowsSelected)
{
  using pay_fields::KitchenChoice;
  struct Case {
    const char* orderType;
    bool complete;
    bool hold;
    const char* status;
    KitchenChoice shown;
  };
  const Case cases[] = {
      {"take_away", false, false, "pending", KitchenChoice::sendToKitchen},
      {"take_away", false, true, "pending", KitchenChoice::hold},
      {"take_away", true, false, "completed", KitchenChoice::completed},
      // A delivery never becomes "completed" from the dialog.
      {"delivery", true, false, "pending", KitchenChoice::sendToKitchen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.orderType) + (c.complete ? " complete" : "") + (c.hold ? " hold" : ""));
    PayDraftFields draft;
    draft.orderType = QString::fromLatin1(c.orderType);
    pay_fields::chooseKitchenStatus(draft, c.complete, c.hold);
    EXPECT_EQ(draft.status, QString::fromLatin1(c.status));
    EXPECT_EQ(draft.holdForApproval, c.hold);
    EXPECT_EQ(pay_fields::shownKitchenChoice(draft), c.shown);
  }
}

// The last four digits may be left out unless the slip is required, but once typed they must be
// exactly four digits. "12345" fails by its length and "12a4" by its letter, while Arabic and
// Persian digits pass.
TEST(ManualCard, TheSlipIsCheckedInTheUiLanguage)
{
  const QString last4En = QStringLiteral("Enter the last 4 digits of the card (from the terminal slip)");
  const QString rrnEn = QStringLiteral("Enter the reference (RRN) from the terminal slip");
  struct Case {
    const char* last4;
    const char* rrn;
    bool required;
    // No value means that the slip passes. With both fields blank on a required slip the message
    // is about the card digits, so these are checked before the reference.
    std::optional<QString> message;
  };
  const Case cases[] = {
      {"", "", false, std::nullopt},
      {"1234", "", false, std::nullopt},
      {"12345", "", false, last4En},
      {"12a4", "", false, last4En},
      {"١٢٣٤", "", false, std::nullopt},
      {" ۱۲۳۴ ", "", false, std::nullopt},
      {"", "", true, last4En},
      {"1234", "", true, rrnEn},
      {"1234", "998877", true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.last4) + "|" + c.rrn + (c.required ? " required" : ""));
    ManualCardSlip slip;
    slip.last4 = QString::fromUtf8(c.last4);
    slip.rrn = QString::fromUtf8(c.rrn);
    EXPECT_EQ(ManualCardEntry::validate(slip, c.required, false), c.message);
  }
  ManualCardSlip five;
  five.last4 = QStringLiteral("12345");
  // The last argument picks the language of the message: true gives the Arabic text, false the
  // English one used in the rows above.
  EXPECT_EQ(ManualCardEntry::validate(five, false, true), QStringLiteral("اكتب آخر 4 أرقام من الكارت (من إيصال الماكينة)"));
}

// The entry makes the key and keeps it between calls, while the slip is passed in anew each time.
// So the key stays the same over several payloads until clear() is called.
TEST(ManualCard, TheBlockCarriesWhatWasTypedUnderOneKeyUntilCleared)
{
  ManualCardEntry entry;
  // A slip with nothing typed gives no block at all, not a block of blank fields.
  EXPECT_FALSE(entry.payload({}, QStringLiteral("2026-12-16T10:00:00Z")));
  ManualCardSlip slip;
  slip.last4 = QStringLiteral("٤٣٢١");
  slip.authCode = QStringLiteral(" A1 ");
  const auto first = entry.payload(slip, QStringLiteral("2026-12-16T10:00:00Z"));
  ASSERT_TRUE(first);
  // Both sides are compared as text from ordered JSON, so the order of the fields counts too. The
  // digits arrive as "4321", the code is trimmed to "A1", and the reference left blank has no
  // field.
  EXPECT_EQ(first->dump(), nlohmann::ordered_json({{"provider", "manual"},
                                                   {"last4", "4321"},
                                                   {"auth_code", "A1"},
                                                   {"captured_at", "2026-12-16T10:00:00Z"},
                                                   {"idempotency_key", entry.key().toStdString()}})
                               .dump());
  EXPECT_TRUE(entry.key().startsWith(u"manual-"));
  // A retry after a refused placement sends the same key.
  const QString key = entry.key();
  // The capture time differs from the first call, "x" in place of a date, and the key is still the
  // same, so it does not depend on the time.
  EXPECT_EQ(QString::fromStdString((*entry.payload(slip, QStringLiteral("x")))["idempotency_key"].get<std::string>()), key);
  entry.clear();
  EXPECT_NE(QString::fromStdString((*entry.payload(slip, QStringLiteral("x")))["idempotency_key"].get<std::string>()), key);
}

}  // namespace
}  // namespace vel
