// The cart's own sheets through the real models and the live cart holder:
// the plain line editor, the note dialog with its chips, the attach-customer
// sheet against the fake back end and the delivery drop-off with its card.
#include "cart_sheets_fixture.h"
#include "memory_prefs.h"

#include "app_root/app_providers.h"
#include "core/helpers/cache_helper.h"
#include "features/cart/data/recent_customers.h"
#include "features/cart/presentation/attach_customer_model.h"
#include "qml_view_host.h"

using cart_sheets_test::CartSheetsUiFixture;
using cart_sheets_test::sheetsTestLine;

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own. GoogleTest builds a
// new fixture object for each test, so the cart, the recorded voids and the window start afresh.
class CartSheetsUiTest : public CartSheetsUiFixture {};

}  // namespace

TEST_F(CartSheetsUiTest, TheLineEditorSavesQuantityAndNoteAndDeletesWithUndo)
{
  // put assigns the draft's lines directly, with no cart operation in between, so it comes before
  // load builds the views that read them.
  put({sheetsTestLine("7", "Latte", "12.5"), sheetsTestLine("8", "Tea", "4")});
  load();
  cartSheets.openLineEditor(0);
  // ASSERT rather than EXPECT, since every later step needs the open sheet. The wait ends only
  // when the button is visible and has a width.
  ASSERT_TRUE(waitFor(QStringLiteral("cart-sheet-lineEditor-save")));
  EXPECT_EQ(textOf(QStringLiteral("cart-sheet-lineEditor-name")), QStringLiteral("Latte"));
  EXPECT_EQ(textOf(QStringLiteral("cart-sheet-lineEditor-quantity")), QStringLiteral("1"));
  // A request for a sheet another view opens leaves this one open.
  cartSheets.parkCart();
  // Lets any reaction to the park request run first; without this the next check could pass only
  // because nothing had happened yet.
  vtest::drainEvents();
  EXPECT_EQ(openSheet(), QStringLiteral("lineEditor"));
  // At quantity 1 the minus key does nothing.
  click(QStringLiteral("cart-sheet-lineEditor-less"));
  EXPECT_EQ(textOf(QStringLiteral("cart-sheet-lineEditor-quantity")), QStringLiteral("1"));
  click(QStringLiteral("cart-sheet-lineEditor-more"));
  click(QStringLiteral("cart-sheet-lineEditor-more"));
  // One plus two taps gives 3.
  EXPECT_EQ(textOf(QStringLiteral("cart-sheet-lineEditor-quantity")), QStringLiteral("3"));
  // The blanks at both ends are typed on purpose: the saved note is expected without them.
  type(QStringLiteral("cart-sheet-lineEditor-note"), QStringLiteral("  no sugar "));
  shot("cart_sheet_line_editor_en.png");
  click(QStringLiteral("cart-sheet-lineEditor-save"));
  ASSERT_TRUE(waitClosed());
  EXPECT_EQ(line(0).quantity, 3);
  EXPECT_EQ(line(0).note, QStringLiteral("no sugar"));
  // A line's price is its total, not its unit price: 12.5 × 3 = 37.5.
  EXPECT_EQ(line(0).price, QStringLiteral("37.5"));

  // Delete leaves the line's 5 s undo; taking it back restores the line.
  cartSheets.openLineEditor(1);
  ASSERT_TRUE(waitFor(QStringLiteral("cart-sheet-lineEditor-delete")));
  EXPECT_EQ(textOf(QStringLiteral("cart-sheet-lineEditor-name")), QStringLiteral("Tea"));
  click(QStringLiteral("cart-sheet-lineEditor-delete"));
  ASSERT_TRUE(waitClosed());
  ASSERT_EQ(cart->lineCount(), 1);
  EXPECT_TRUE(cart->hasUndo());
  // The undo is called on the cart holder itself, as the page loaded here holds only the sheets
  // host.
  cart->undoRemove();
  // Stops here if the line did not come back: line(1) uses at(), which throws when the index is
  // out of range.
  ASSERT_EQ(cart->lineCount(), 2);
  EXPECT_EQ(line(1).name, QStringLiteral("Tea"));
}

// For a line already on the server's order, delete turns into a request through the cart's ports,
// which the test ports record instead of carrying out.
TEST_F(CartSheetsUiTest, AServerLineIsEditedWithoutNoteAndItsDeleteIsAVoid)
{
  vel::SelectOrderProductModel sent = sheetsTestLine("9", "Burger", "20", 2);
  sent.isServerLine = true;
  sent.serverItemId = QStringLiteral("it-1");
  put({sent});
  // The draft needs its server order's id as well as the marked line, so that it stands for an
  // order the server already holds.
  cart->cart().serverOrderId = QStringLiteral("ord-1");
  load();
  cartSheets.openLineEditor(0);
  ASSERT_TRUE(waitFor(QStringLiteral("cart-sheet-lineEditor-delete")));
  // find looks once, where waitFor would poll until its time ran out for a field that should not
  // show. A missing field and a hidden one both pass.
  QQuickItem* note = find(QStringLiteral("cart-sheet-lineEditor-note"));
  EXPECT_TRUE(!note || !note->isVisible());
  click(QStringLiteral("cart-sheet-lineEditor-delete"));
  ASSERT_TRUE(waitClosed());
  // Nothing leaves the cart before the server agrees.
  EXPECT_EQ(cart->lineCount(), 1);
  ASSERT_EQ(ports->reductions.size(), 1u);
  // The pair is the line's identity and the quantity to keep. Keeping 0 of the 2 burgers voids the
  // whole line. The identity can still be read from line(0) because the line has stayed in the
  // cart.
  EXPECT_EQ(ports->reductions[0], std::make_pair(line(0).identity(), qint64(0)));
}

TEST_F(CartSheetsUiTest, TheOrderNoteIsSavedTrimmedAndChipsToggleInTheText)
{
  put({sheetsTestLine("7", "Latte", "12.5")});
  // The row stands beside the host in the same window and is bound to the same cart, so it shows
  // what the dialog saves.
  load("OrderNoteRow { objectName: \"note-row\"; cart: testCart; x: 20; y: 20; width: 420 }");
  // Checked before any note exists, so that finding the row later proves it came with the note and
  // not with the page.
  EXPECT_FALSE(find(QStringLiteral("note-row")));
  cartSheets.openOrderNote();
  ASSERT_TRUE(waitFor(QStringLiteral("cart-sheet-note-field")));
  type(QStringLiteral("cart-sheet-note-field"), QStringLiteral("  extra napkins  "));
  shot("cart_sheet_order_note_en.png");
  click(QStringLiteral("cart-sheet-note-save"));
  ASSERT_TRUE(waitClosed());
  EXPECT_EQ(cart->cart().notes, std::optional<QString>(QStringLiteral("extra napkins")));
  // The order-note row shows it and opens the dialog again.
  ASSERT_TRUE(waitFor(QStringLiteral("note-row")));
  // Only the end is compared, which leaves room for a label before the note.
  EXPECT_TRUE(textOf(QStringLiteral("cart-order-note-row-text")).endsWith(QStringLiteral("extra napkins")));
  shot("cart_order_note_row_en.png");

  // The allergy chip goes in as a part of its own and out again.
  click(QStringLiteral("note-row"));
  ASSERT_TRUE(waitFor(QStringLiteral("cart-sheet-note-chip-allergy")));
  // The dialog opens filled with the cart's saved note.
  EXPECT_EQ(textOf(QStringLiteral("cart-sheet-note-field")), QStringLiteral("extra napkins"));
  click(QStringLiteral("cart-sheet-note-chip-allergy"));
  // The chip puts in this Arabic word even though the fixture sets the language to English.
  const QString allergy = QStringLiteral("حساسية");
  // Parts of a note are joined by " · ". Taking the chip out again must remove the separator too,
  // leaving exactly "extra napkins".
  EXPECT_EQ(textOf(QStringLiteral("cart-sheet-note-field")), QStringLiteral("extra napkins · ") + allergy);
  EXPECT_TRUE(find(QStringLiteral("cart-sheet-note-chip-allergy"))->property("selected").toBool());
  click(QStringLiteral("cart-sheet-note-chip-allergy"));
  EXPECT_EQ(textOf(QStringLiteral("cart-sheet-note-field")), QStringLiteral("extra napkins"));
  // Cancel empties the field and keeps the cart's note.
  click(QStringLiteral("voDialog.secondary"));
  ASSERT_TRUE(waitClosed());
  EXPECT_EQ(cart->cart().notes, std::optional<QString>(QStringLiteral("extra napkins")));
  // The text being edited is held by the cart holder apart from the saved note, so both are
  // checked after a cancel.
  EXPECT_TRUE(cart->orderNoteField().isEmpty());

  // A line's note goes into the line.
  cartSheets.openLineNote(0);
  ASSERT_TRUE(waitFor(QStringLiteral("cart-sheet-note-field")));
  // Typed without clearing: the line has no note yet, and text left over from the order's note
  // would end up in the line and fail the check below.
  type(QStringLiteral("cart-sheet-note-field"), QStringLiteral("oat milk"));
  click(QStringLiteral("cart-sheet-note-save"));
  ASSERT_TRUE(waitClosed());
  EXPECT_EQ(line(0).note, QStringLiteral("oat milk"));
}

TEST_F(CartSheetsUiTest, ACustomerIsAttachedFromTheRecentListAndFromASearch)
{
  vel::Customer recent = cart_test::customer(QStringLiteral("501"), QStringLiteral("Sara Ahmed"), QStringLiteral("500000001"));
  // Remembered under the same "1" that the fixture signs in with.
  QFuture<bool> stored = vel::RecentCustomers::remember(prefs, recent, QStringLiteral("1"));
  // The write finishes later, so it is awaited before the sheet opens and lists the recent
  // customers.
  ASSERT_TRUE(vtest::waitUntil([&] { return stored.isFinished(); }));
  load("AttachedCustomerChip { objectName: \"chip\"; cart: testCart; x: 20; y: 20; width: 420 }");
  EXPECT_FALSE(find(QStringLiteral("chip")));

  cartSheets.openAttachCustomer();
  ASSERT_TRUE(waitFor(QStringLiteral("cart-sheet-customer-row-501")));
  EXPECT_TRUE(waitFor(QStringLiteral("cart-sheet-customer-recent")));
  shot("cart_sheet_attach_customer_recent_en.png");
  click(QStringLiteral("cart-sheet-customer-row-501"));
  ASSERT_TRUE(waitClosed());
  // The customer is optional; the test stops here rather than read through an empty one.
  ASSERT_TRUE(cart->attachedCustomer());
  EXPECT_EQ(cart->attachedCustomer()->id, std::optional<QString>(QStringLiteral("501")));
  EXPECT_EQ(cart->customerName(), QStringLiteral("Sara Ahmed"));
  // The chip: name, the balance of the customer's record, the pinned note.
  ASSERT_TRUE(waitFor(QStringLiteral("cart-customer-chip-note")));
  EXPECT_EQ(textOf(QStringLiteral("cart-customer-chip-name")), QStringLiteral("Sara Ahmed · 0 pts"));
  shot("cart_customer_chip_en.png");

  // A tap on the chip opens the sheet again; a search replaces the customer.
  click(QStringLiteral("chip"));
  // click handles the pending events only once, so the opening is polled for instead of checked
  // straight away.
  ASSERT_TRUE(vtest::waitUntil([&] { return openSheet() == u"attachCustomer"; }));
  type(QStringLiteral("cart-sheet-customer-search"), QStringLiteral("Omar"));
  ASSERT_TRUE(waitFor(QStringLiteral("cart-sheet-customer-row-502")));
  EXPECT_FALSE(find(QStringLiteral("cart-sheet-customer-row-501")));
  // Omar was not put in the recent list, so his row has to come from a request to the back end.
  EXPECT_TRUE(backend.waitForRequestsTo(QStringLiteral("/api/store/customer"), 1));
  shot("cart_sheet_attach_customer_search_en.png");
  click(QStringLiteral("cart-sheet-customer-row-502"));
  ASSERT_TRUE(waitClosed());
  EXPECT_EQ(cart->attachedCustomer()->id, std::optional<QString>(QStringLiteral("502")));
  EXPECT_EQ(cart->customerName(), QStringLiteral("Omar Ali"));
  // The test ports give a pinned note only for customer 501, so the note must go when 502 takes
  // the place.
  EXPECT_FALSE(find(QStringLiteral("cart-customer-chip-note")));
  click(QStringLiteral("cart-customer-remove"));
  EXPECT_FALSE(cart->hasCustomer());
  // The cart has dropped the customer already, but the chip may leave the page a little later,
  // hence the wait.
  EXPECT_TRUE(vtest::waitUntil([&] { return find(QStringLiteral("chip")) == nullptr; }));
}

// The sheet's "Add new customer": the form checks its fields when saved,
// the back end creates the customer, and it is attached at once.
TEST_F(CartSheetsUiTest, ANewCustomerIsCreatedFromTheSheetAndAttached)
{
  // No lines are put in: a customer can be attached to an empty cart.
  load();
  cartSheets.openAttachCustomer();
  click(QStringLiteral("cart-sheet-customer-add"));
  ASSERT_TRUE(waitFor(QStringLiteral("cart-sheet-customer-new-name")));
  // The add button gives way to the form. It may be gone or just hidden, so the pointer is tested
  // before its visibility.
  EXPECT_FALSE(find(QStringLiteral("cart-sheet-customer-add")) &&
               find(QStringLiteral("cart-sheet-customer-add"))->isVisible());

  // Nothing typed: both required fields say so, nothing is sent.
  click(QStringLiteral("cart-sheet-customer-save"));
  // The model is reached through the host's open sheet, with each step checked for null. It is
  // used only while the sheet is open, not after the save that closes it.
  QObject* open = host()->property("sheet").value<QObject*>();
  auto* model = open ? qobject_cast<vel::AttachCustomerModel*>(open->property("model").value<QObject*>()) : nullptr;
  ASSERT_TRUE(model);
  EXPECT_EQ(model->nameError(), vel::translate(QStringLiteral("Customer name is required")));
  EXPECT_EQ(model->phoneError(), vel::translate(QStringLiteral("Phone number is required")));
  // The customer search uses this path too, so only POSTs are counted.
  EXPECT_TRUE(backend.requestsTo(QStringLiteral("/api/store/customer"), "POST").isEmpty());

  type(QStringLiteral("cart-sheet-customer-new-name"), QStringLiteral("Huda"));
  type(QStringLiteral("cart-sheet-customer-new-phone"), QStringLiteral("500000009"));
  type(QStringLiteral("cart-sheet-customer-new-email"), QStringLiteral("not-an-email"));
  click(QStringLiteral("cart-sheet-customer-save"));
  // Name and phone are filled by now, so the email alone holds this save back.
  EXPECT_EQ(model->emailError(), vel::translate(QStringLiteral("Enter a valid email")));
  EXPECT_TRUE(backend.requestsTo(QStringLiteral("/api/store/customer"), "POST").isEmpty());

  // The last argument empties the field first; otherwise the new address would be joined to
  // "not-an-email".
  type(QStringLiteral("cart-sheet-customer-new-email"), QStringLiteral("huda@example.com"), true);
  click(QStringLiteral("cart-sheet-customer-save"));
  ASSERT_TRUE(waitClosed());
  const auto sent = backend.requestsTo(QStringLiteral("/api/store/customer"), "POST");
  // Exactly one POST over three taps on save: the two refused ones sent nothing, not even late.
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(sent.last().json()["phone"], "500000009");
  // The country code was not typed: the form adds it and sends it apart from the phone number.
  EXPECT_EQ(sent.last().json()["country_code"], "+966");
  ASSERT_TRUE(cart->attachedCustomer());
  EXPECT_EQ(cart->customerName(), QStringLiteral("Huda"));
}

TEST_F(CartSheetsUiTest, TheDeliveryDialogRefusesABadLatitudeAndSavesAGoodDropOff)
{
  put({sheetsTestLine("7", "Latte", "12.5")});
  // Set before load, so the card is built for a delivery order.
  cart->cart().orderType = QStringLiteral("delivery");
  load("DeliveryAddressCard { objectName: \"card\"; cart: testCart; x: 20; y: 20; width: 420 }");
  const QString required = vel::translate(QStringLiteral("Delivery address and coordinates are required"));
  // Without a drop-off, the card shows the requirement in the place of the address.
  EXPECT_EQ(textOf(QStringLiteral("delivery-address-card-address")), required);

  cartSheets.openDeliveryAddress();
  ASSERT_TRUE(waitFor(QStringLiteral("cart-sheet-delivery-save")));
  EXPECT_TRUE(find(QStringLiteral("cart-sheet-delivery-cod"))->property("checked").toBool());
  type(QStringLiteral("cart-sheet-delivery-address"), QStringLiteral("12 King Fahd Road, Riyadh"));
  // Just past the limit of 90, while the longitude is within its range, so the latitude alone
  // causes the refusal although the message names both.
  type(QStringLiteral("cart-sheet-delivery-lat"), QStringLiteral("90.0001"));
  type(QStringLiteral("cart-sheet-delivery-lng"), QStringLiteral("46.6753"));
  type(QStringLiteral("cart-sheet-delivery-phone"), QStringLiteral("+966 500-000001"));
  type(QStringLiteral("cart-sheet-delivery-contact"), QStringLiteral("Sara"));
  type(QStringLiteral("cart-sheet-delivery-fee"), QStringLiteral("12,5"));
  click(QStringLiteral("cart-sheet-delivery-save"));
  EXPECT_EQ(textOf(QStringLiteral("cart-sheet-delivery-error")),
            vel::translate(QStringLiteral("Latitude must be -90..90 and longitude -180..180")));
  EXPECT_EQ(openSheet(), QStringLiteral("deliveryAddress"));
  // The address typed was acceptable, yet a refused save does not write it to the cart.
  EXPECT_FALSE(cart->cart().deliveryAddress);
  shot("cart_sheet_delivery_refused_en.png");

  // Only the latitude is typed again; the sheet stayed open and kept the other fields, as the
  // values saved below show.
  type(QStringLiteral("cart-sheet-delivery-lat"), QStringLiteral("24.7136"), true);
  click(QStringLiteral("cart-sheet-delivery-cod"));  // prepaid
  click(QStringLiteral("cart-sheet-delivery-save"));
  ASSERT_TRUE(waitClosed());
  const vel::SelectedOrderModel& d = cart->cart();
  EXPECT_EQ(d.deliveryAddress, std::optional<QString>(QStringLiteral("12 King Fahd Road, Riyadh")));
  // Text and literal with the same digits give the same double, so an exact comparison holds.
  EXPECT_EQ(d.deliveryLat, std::optional<double>(24.7136));
  EXPECT_EQ(d.deliveryLng, std::optional<double>(46.6753));
  // The phone is kept as typed, with its space and dash.
  EXPECT_EQ(d.deliveryPhone, std::optional<QString>(QStringLiteral("+966 500-000001")));
  // A comma is taken as the decimal mark and the fee is stored with two places: "12,5" becomes
  // "12.50".
  EXPECT_EQ(d.deliveryFee, std::optional<QString>(QStringLiteral("12.50")));
  // The switch started on, so one tap gives a stored false, which is not the same as no value.
  EXPECT_EQ(d.isCod, std::optional<bool>(false));
  EXPECT_TRUE(cart->hasValidDeliveryDropoff());

  // The card follows the cart.
  EXPECT_EQ(textOf(QStringLiteral("delivery-address-card-address")), QStringLiteral("12 King Fahd Road, Riyadh"));
  EXPECT_TRUE(textOf(QStringLiteral("delivery-address-card-contact")).contains(QStringLiteral("Sara · +966 500-000001")));
  EXPECT_EQ(textOf(QStringLiteral("delivery-address-card-payment")), vel::translate(QStringLiteral("delivery.prepaid")));
  EXPECT_TRUE(textOf(QStringLiteral("delivery-address-card-fee")).endsWith(QStringLiteral(": 12.50")));
  shot("cart_sheet_delivery_card_en.png");
  // Tapping the card opens the dialog again, filled from the cart.
  click(QStringLiteral("card"));
  ASSERT_TRUE(waitFor(QStringLiteral("cart-sheet-delivery-save")));
  // The coordinate is held as a double and must come back as the text that was typed, without
  // extra digits.
  EXPECT_EQ(textOf(QStringLiteral("cart-sheet-delivery-lat")), QStringLiteral("24.7136"));
  // A newly opened dialog had this switch on, so finding it off shows that the cart's choice was
  // read back.
  EXPECT_FALSE(find(QStringLiteral("cart-sheet-delivery-cod"))->property("checked").toBool());
}

TEST_F(CartSheetsUiTest, PlacedWithoutBindingsTheHostOpensOnTheTillsOwnCart)
{
  // The till's holders as a root serves them to its window (the fixture's).
  QString why;
  // Built without load, which would bind the fixture's own cart to the host. Here the host gets
  // only what the providers serve to the engine.
  view = vtest::showQml("import QtQuick\nimport Velmora\nItem { CartSheetsHost { objectName: \"cart-sheets-host\" } }",
                        {{1000, 800}, {}, [&](QQuickView& shown) { providers.serve(*shown.engine()); }, false}, &why);
  ASSERT_TRUE(view) << why.toStdString();
  vel::OrderDetailsCubit* till = providers.orderDetailsCubit();
  // Compares the objects themselves, so a second holder with equal contents would fail.
  EXPECT_EQ(host()->property("cart").value<QObject*>(), till);
  cartSheets.openOrderNote();
  ASSERT_TRUE(waitFor(QStringLiteral("cart-sheet-note-field")));
  type(QStringLiteral("cart-sheet-note-field"), QStringLiteral("to go"));
  click(QStringLiteral("cart-sheet-note-save"));
  ASSERT_TRUE(waitClosed());
  EXPECT_EQ(till->cart().notes, std::optional<QString>(QStringLiteral("to go")));
  // Closes the window while the providers it was served from are still alive; the reset in
  // TearDown then finds nothing to do.
  view.reset();
}
