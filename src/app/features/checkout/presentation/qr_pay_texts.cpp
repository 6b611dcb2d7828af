// The texts of the QR payment: its pay page, the wait dialog, the pay-token
// errors and the paid label's means of payment.
#include "core/i18n/text_tables.h"

namespace {

// The QrWaitDialog code looks texts up by the exact key strings, so renaming a key here means
// changing its callers too. The first entry uses the English sentence itself as its key. A {} is
// filled from the caller's arguments: expiryText() passes the formatted time left for
// qrPay.expiresIn. Several errors quote «New code», which has to stay the same wording as
// qrPay.newCode, or the message would point to a button that does not exist.
constexpr vel::TextEntry kQrPayTextsEn[] = {
    {"Waiting for customer payment…", "Waiting for customer payment…"},
    {"posOrders.qrShowCode", "Show the QR code · {}"},
    {"posOrders.qrWaiting", "Waiting for the customer to pay…"},
    {"posOrders.qrSlow", "This is taking a while. Ask the customer whether the payment went through, or take it another way."},
    {"posOrders.qrSwitchTender", "Take the payment another way"},
    {"posOrders.qrLeaveUnpaid", "Leave the order unpaid"},
    {"qrPay.codeLabel", "QR payment code"},
    {"qrPay.expiresIn", "Code expires in {}"},
    {"qrPay.expired", "Code expired"},
    {"qrPay.expiredLoading", "Code expired — getting a new one…"},
    {"qrPay.newCode", "New code"},
    {"qrPay.paid", "Paid ✓"},
    {"qrPay.error.offline", "No connection. Tap «New code» once it is back."},
    {"qrPay.error.timeout", "Slow connection. Tap «New code»."},
    {"qrPay.error.signingDisabled", "QR payment is not available right now."},
    {"qrPay.error.mismatch", "The code is not for this bill. Tap «New code»."},
    {"qrPay.error.payDisabled", "QR payment is disabled for this store."},
    {"qrPay.error.notAwaiting", "This bill is not awaiting QR payment."},
    {"qrPay.error.nothingToPay", "There is nothing to pay on this bill."},
    {"qrPay.error.throttled", "Wait a moment, then tap «New code»."},
    {"qrPay.error.connectionLost", "Connection lost. Tap «New code»."},
    {"qrPay.error.unknown", "Couldn't get the code. Tap «New code»."},
    {"qrPay.paidBy.points", "Points"},
    {"qrPay.paidBy.storeCredit", "Store credit"},
    {"qrPay.paidBy.card", "Card"},
    {"qrPay.paidBy.applePay", "Apple Pay"},
    {"qrPay.paidBy.mobileWallet", "Mobile wallet"},
};
// Registers the table under its language code when the program's static objects are built, so no
// function has to be called for it. The array is constexpr and therefore ready before this
// constructor runs.
const vel::TextTableRegistrar kQrPayTextsEnRegistrar("en", kQrPayTextsEn);

// Holds the same 27 keys as the English table, in the same order, which makes the two easy to
// compare. A key added to one belongs in the other as well, with the same {} placeholders. Here
// the errors quote «كود جديد», the Arabic wording of qrPay.newCode.
constexpr vel::TextEntry kQrPayTextsAr[] = {
    {"Waiting for customer payment…", "مستنيين العميل يدفع…"},
    {"posOrders.qrShowCode", "اعرض كود الـ QR · {}"},
    {"posOrders.qrWaiting", "مستنيين العميل يدفع…"},
    {"posOrders.qrSlow", "الموضوع واخد وقت. اسأل العميل الدفع تم ولا لأ، أو خُد الفلوس بطريقة تانية."},
    {"posOrders.qrSwitchTender", "خُد الدفع بطريقة تانية"},
    {"posOrders.qrLeaveUnpaid", "سيب الطلب من غير دفع"},
    {"qrPay.codeLabel", "كود الدفع بالـ QR"},
    {"qrPay.expiresIn", "الكود هيخلص بعد {}"},
    {"qrPay.expired", "الكود خلص"},
    {"qrPay.expiredLoading", "الكود خلص — بنجيب كود جديد…"},
    {"qrPay.newCode", "كود جديد"},
    {"qrPay.paid", "اتدفع ✓"},
    {"qrPay.error.offline", "مفيش نت دلوقتي. أول ما يرجع دوس «كود جديد»."},
    {"qrPay.error.timeout", "النت بطيء. دوس «كود جديد»."},
    {"qrPay.error.signingDisabled", "الدفع بالـ QR مش متاح دلوقتي."},
    {"qrPay.error.mismatch", "الكود اللي وصل مش بتاع الفاتورة دي. دوس «كود جديد»."},
    {"qrPay.error.payDisabled", "الدفع بالـ QR مقفول في المحل ده."},
    {"qrPay.error.notAwaiting", "الفاتورة دي مش مستنية دفع بالـ QR."},
    {"qrPay.error.nothingToPay", "مفيش مبلغ مطلوب في الفاتورة دي."},
    {"qrPay.error.throttled", "استنى لحظة وبعدين دوس «كود جديد»."},
    {"qrPay.error.connectionLost", "النت فصل. دوس «كود جديد»."},
    {"qrPay.error.unknown", "مقدرناش نجيب الكود. دوس «كود جديد»."},
    {"qrPay.paidBy.points", "نقاط"},
    {"qrPay.paidBy.storeCredit", "رصيد المحل"},
    {"qrPay.paidBy.card", "كارت"},
    {"qrPay.paidBy.applePay", "Apple Pay"},
    {"qrPay.paidBy.mobileWallet", "محفظة موبايل"},
};
// Registered apart from the English table, under its own language code, so neither registration
// depends on the other having run first.
const vel::TextTableRegistrar kQrPayTextsArRegistrar("ar", kQrPayTextsAr);

}  // namespace
