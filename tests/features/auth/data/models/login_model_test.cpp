/*
 * Checks how a sign-in answer is read from JSON into nested records and written back. The usual
 * path is text through parse() into fromJson(), then a look at the fields; several tests go on
 * through toJson() and fromJson() again and expect an equal record. Two rules run through the
 * cases: a scalar of the wrong kind becomes absent or its default, while a nested record of the
 * wrong shape fails the whole parse. fromJson() reports that by throwing ModelParseError,
 * tryFromJson() by an empty result and an error text. The ordered JSON type keeps keys as
 * inserted, which is why written output can be compared as text.
 */
#include "core/models/login_model.h"

#include <gtest/gtest.h>

#include "core/models/catalog_profile.h"
#include "core/models/model_parse_error.h"

using Json = nlohmann::ordered_json;
namespace vel {

namespace {

// Throws on malformed text, so a typing error in a test's JSON shows up as a failure of its own
// and not as an absent field.
Json parse(const char* text) { return Json::parse(text); }

// A sign-in answer with every field the records read, several in the odd
// shapes the back end sends.
const char* kFullSignIn = R"({
  "access_token": "tok-1", "token_type": "Bearer", "expires_in": "7200",
  "user": {
    "id": 15, "name_ar": "سارة", "name_en": "Sara", "email": "s@example.com",
    "avatar": "https://cdn/a.png", "avatar_is_default": false, "initials": "S",
    "color": "#112233", "text_color": "#ffffff", "phone": "0500000000", "country_code": "+966",
    "currency": "SAR", "status": "1", "lang": "ar", "is_onboarding_completed": "1",
    "email_verified_at": null, "store_id": 9, "branch_id": "3",
    "permission_names": ["sell", 7, null, "refund"], "is_store_owner": "0",
    "employee_code": "E-01", "created_at": "2024-01-01T00:00:00Z", "updated_at": "2024-02-01",
    "unknown_field": "dropped",
    "store": {
      "id": 9, "name": "Dukkan", "name_ar": "دكان", "name_en": "Dukkan", "logo": "l.png",
      "vat": 15, "currency": "SAR", "pos_code": 4411, "review": 4.8, "address": "Riyadh",
      "phone": "011", "tax_registration_number": "000123456789003", "points": "12",
      "pivot": {"user_id": 15, "role": [1, 2]}, "tst": "x", "country": "SA",
      "zatca_phase2_enabled": "yes", "require_open_shift": 1,
      "categories_count": 3, "branches_count": "2",
      "types": {"a": {"id": "4", "name": "Cafe", "name_ar": "مقهى", "name_en": "Cafe",
                      "created_at": null, "updated_at": "u"}, "b": 5},
      "business_vertical": "retail", "disabled_modules": ["tables", 3, null],
      "customer_experience": "express",
      "pos_order_types": [{"code": " take_away ", "id": 2, "requires_table": false},
                          {"code": "table", "requires_table": 1}],
      "catalog_profile": {"sell_by": "weight", "units": ["kg"], "scale_enabled": true},
      "size_charts": {"eu": [36, 37]}, "scanner_config": {"prefix": "21"},
      "rx_soft_confirm": "no", "owner": {"id": 15}
    },
    "role": {
      "id": 2, "name": "cashier", "name_ar": "كاشير", "name_en": "Cashier", "guard_name": "api",
      "store_id": 9, "created_at": "c", "updated_at": "u", "total_permissions": "2",
      "permissions": [{"id": 1, "name": "sell", "name_ar": "بيع", "name_en": "Sell",
                       "created_at": "c", "updated_at": "u"}, "not an object"]
    }
  },
  "branches": {"1": {"id": 1, "name": "Main"}, "x": "skip"},
  "pos_pin_must_change": true
})";

TEST(LoginModelTest, ReadsTheLenientShapes) {
  const LoginModel m = LoginModel::fromJson(parse(kFullSignIn));
  EXPECT_EQ(m.expiresIn, 7200);
  EXPECT_TRUE(m.posPinMustChange);
  ASSERT_TRUE(m.branches);
  // The branches came as an object with keys instead of a list. Its values are taken, and "skip"
  // is dropped because it is not an object.
  ASSERT_EQ(m.branches->size(), 1u);
  ASSERT_TRUE(m.user);
  const User& u = *m.user;
  EXPECT_EQ(u.id, QStringLiteral("15"));
  EXPECT_EQ(u.status, 1);
  EXPECT_TRUE(u.isOnboardingCompleted);
  EXPECT_FALSE(u.emailVerifiedAt);
  EXPECT_EQ(u.storeId, QStringLiteral("9"));
  // The number 7 becomes text and null is left out, so four entries give three names.
  EXPECT_EQ(u.permissionNames, (QStringList{"sell", "7", "refund"}));
  // Compared with false, not tested with EXPECT_FALSE: the field is optional, and an absent flag
  // would pass that test too.
  EXPECT_EQ(u.isStoreOwner, false);
  EXPECT_EQ(u.avatarIsDefault, false);
  ASSERT_TRUE(u.store);
  const Store& s = *u.store;
  EXPECT_EQ(s.vat, QStringLiteral("15"));
  EXPECT_EQ(s.posCode, QStringLiteral("4411"));
  // 4.8 is cut to 4, not rounded to 5.
  EXPECT_EQ(s.review, 4);
  EXPECT_EQ(s.taxRegistrationNumber, QStringLiteral("000123456789003"));
  EXPECT_EQ(s.points, 12);
  EXPECT_TRUE(s.zatcaPhase2Enabled);
  EXPECT_TRUE(s.requireOpenShift);
  EXPECT_FALSE(s.rxSoftConfirm);
  // The store has no owner_id, so the id comes from the nested owner object.
  EXPECT_EQ(s.ownerId, QStringLiteral("15"));
  ASSERT_TRUE(s.types);
  // Another list sent as an object with keys; the entry "b" holds 5 and is dropped.
  ASSERT_EQ(s.types->size(), 1u);
  EXPECT_EQ(s.types->at(0).id, 4);
  EXPECT_EQ(s.disabledModules, (QStringList{"tables", "3"}));
  ASSERT_TRUE(s.posOrderTypes);
  ASSERT_EQ(s.posOrderTypes->size(), 2u);
  // The code arrives with spaces around it and is stored trimmed.
  EXPECT_EQ(s.posOrderTypes->at(0).code, QStringLiteral("take_away"));
  EXPECT_EQ(s.posOrderTypes->at(0).id, QStringLiteral("2"));
  EXPECT_TRUE(s.posOrderTypes->at(1).requiresTable);
  EXPECT_EQ(s.catalogProfile, CatalogProfile::fromJson(parse(R"({"sell_by": "weight", "units": ["kg"], "scale_enabled": true})")));
  ASSERT_TRUE(u.role);
  EXPECT_EQ(u.role->totalPermissions, 2);
  ASSERT_TRUE(u.role->permissions);
  // The list has two entries, but the text entry is no permission record and is skipped.
  EXPECT_EQ(u.role->permissions->size(), 1u);
}

TEST(LoginModelTest, WhatToJsonWritesReadsBackAsTheSameRecord) {
  const LoginModel m = LoginModel::fromJson(parse(kFullSignIn));
  const Json written = m.toJson();
  EXPECT_FALSE(written.contains("pos_pin_must_change"));
  EXPECT_FALSE(written["user"].contains("unknown_field"));
  const LoginModel back = LoginModel::fromJson(written);
  // The PIN flag is read but never written, so a record read back has it false. The input had it
  // true; comparing with m directly would fail for that reason alone.
  LoginModel expected = m;
  expected.posPinMustChange = false;
  EXPECT_EQ(back, expected);
  EXPECT_EQ(back.toJson(), written);  // stable from the first write on

  // Each record on its own, including a near-empty one.
  const User& u = *m.user;
  EXPECT_EQ(User::fromJson(u.toJson()), u);
  EXPECT_EQ(Store::fromJson(u.store->toJson()), *u.store);
  EXPECT_EQ(Role::fromJson(u.role->toJson()), *u.role);
  EXPECT_EQ(Permissions::fromJson(u.role->permissions->at(0).toJson()), u.role->permissions->at(0));
  EXPECT_EQ(Types::fromJson(u.store->types->at(0).toJson()), u.store->types->at(0));
  for (const auto& t : *u.store->posOrderTypes) EXPECT_EQ(AllowedOrderType::fromJson(t.toJson()), t);
  // An empty object is a valid answer: everything is absent, and writing it must not turn absent
  // values into something else.
  const LoginModel empty = LoginModel::fromJson(Json::object());
  EXPECT_EQ(LoginModel::fromJson(empty.toJson()), empty);
  const Store bare = Store::fromJson(Json::object());
  EXPECT_EQ(Store::fromJson(bare.toJson()), bare);
}

TEST(LoginModelTest, ToJsonWritesTheKeysInTableOrderWithNullsForAbsentValues) {
  // Most absent values are written as null, but the onboarding flag becomes false and the
  // permission names an empty list. Others are left out entirely when absent, among them initials,
  // is_store_owner, store, role and branches.
  const Json j = LoginModel::fromJson(parse(R"({"user": {"id": "1"}})")).toJson();
  EXPECT_EQ(j.dump(), R"({"access_token":null,"token_type":null,"expires_in":null,"user":{"id":"1","name_ar":null,)"
                      R"("name_en":null,"email":null,"avatar":null,"phone":null,"country_code":null,"currency":null,)"
                      R"("status":null,"lang":null,"is_onboarding_completed":false,"email_verified_at":null,)"
                      R"("store_id":null,"branch_id":null,"permission_names":[],"employee_code":null,)"
                      R"("created_at":null,"updated_at":null}})");
  const Json s = Store::fromJson(Json::object()).toJson();
  std::vector<std::string> keys;
  // The iteration follows insertion order, so this checks the order of writing as well as the set
  // of keys. The unsorted result depends on the ordered JSON type.
  for (auto it = s.begin(); it != s.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{
                      "id", "name", "name_ar", "name_en", "logo", "vat", "currency", "pos_code", "review", "address",
                      "phone", "tax_registration_number", "points", "pivot", "tst", "country", "zatca_phase2_enabled",
                      "require_open_shift", "categories_count", "branches_count", "rx_soft_confirm"}));
}

TEST(LoginModelTest, OwnershipFollowsTheFlagFirstThenTheTrimmedIds) {
  // The user id is text with spaces and the owner id a number; both are compared as trimmed text,
  // so " 15 " matches 15.
  const Json owner = parse(R"({"id": " 15 ", "store": {"owner": {"id": 15}}})");
  EXPECT_TRUE(User::fromJson(owner).isOwner());
  Json notOwner = owner;
  // The ids still match, but an explicit "0" settles the question before they are looked at.
  notOwner["is_store_owner"] = "0";
  EXPECT_FALSE(User::fromJson(notOwner).isOwner());
  // A true flag is enough on its own; there is no store to compare with.
  Json flagged = parse(R"({"id": "1", "is_store_owner": true})");
  EXPECT_TRUE(User::fromJson(flagged).isOwner());
  EXPECT_FALSE(User::fromJson(parse(R"({"id": "15"})")).isOwner());  // no store
  // Both ids are equal after trimming, but blank ids identify nobody and must not make the user an
  // owner.
  EXPECT_FALSE(User::fromJson(parse(R"({"id": " ", "store": {"owner_id": " "}})")).isOwner());
  // "owner_id" wins over "owner" when both are there.
  EXPECT_FALSE(User::fromJson(parse(R"({"id": "15", "store": {"owner_id": 16, "owner": {"id": 15}}})")).isOwner());

  // The flag has three states. Only true, 1, false, 0 and their text forms are understood;
  // anything else, such as "yes" or 2, is absent and leaves the decision to the ids instead of
  // counting as a no.
  const std::pair<const char*, std::optional<bool>> flags[] = {
      {"true", true}, {"1", true}, {R"("1")", true}, {R"("true")", true}, {"false", false}, {"0", false},
      {R"("0")", false}, {R"("false")", false}, {R"("yes")", std::nullopt}, {"2", std::nullopt},
      {"null", std::nullopt}, {R"("")", std::nullopt}, {"[]", std::nullopt}};
  for (const auto& [raw, expected] : flags) {
    Json u = Json::object();
    u["is_store_owner"] = parse(raw);
    EXPECT_EQ(User::fromJson(u).isStoreOwner, expected) << raw;
  }
}

TEST(LoginModelTest, HoldsComparesPermissionNamesExactlyUnlessOwner) {
  // The permission list is empty, so the positive answer can come only from ownership.
  const User owner = User::fromJson(parse(R"({"id": "1", "is_store_owner": 1, "permission_names": []})"));
  EXPECT_TRUE(owner.holds("manage_availability"));
  // The name is there in capitals only. The comparison respects case, so it does not grant the
  // lower-case permission.
  const User cashier = User::fromJson(parse(R"({"id": "2", "permission_names": ["MANAGE_AVAILABILITY", "sell"]})"));
  EXPECT_FALSE(cashier.holds("manage_availability"));
  EXPECT_TRUE(cashier.holds("sell"));
  EXPECT_FALSE(cashier.holds(""));
}

TEST(LoginModelTest, OrderTypesKeepOnlyObjectsWithACode) {
  // A blank code and a bare string are both dropped, which leaves one of three entries.
  const Store s = Store::fromJson(parse(R"({"pos_order_types": [{"code": "  "}, "retail",
      {"code": "retail", "requires_table": 1}]})"));
  ASSERT_TRUE(s.posOrderTypes);
  ASSERT_EQ(s.posOrderTypes->size(), 1u);
  EXPECT_EQ(s.posOrderTypes->at(0).code, QStringLiteral("retail"));
  EXPECT_TRUE(s.posOrderTypes->at(0).requiresTable);
  EXPECT_FALSE(s.posOrderTypes->at(0).id);
  // A list in which nothing usable remains is absent, not empty, and so is a value that is not a
  // list. An object with keys is not accepted here, although types and branches take one.
  for (const char* raw : {R"([])", R"([{"code": ""}, 5])", R"({"a": {"code": "table"}})", "null", R"("table")"})
    EXPECT_FALSE(Store::fromJson(Json{{"pos_order_types", parse(raw)}}).posOrderTypes) << raw;
  // The number 1 counts as true for this flag, as above, but the text "1" does not.
  EXPECT_FALSE(AllowedOrderType::fromJson(parse(R"({"code": "t", "requires_table": "1"})")).requiresTable);
}

TEST(LoginModelTest, StoreFlagsAndDefaults) {
  // "yes" switches a store flag on and an empty text leaves it off.
  const Store a = Store::fromJson(parse(R"({"zatca_phase2_enabled": "yes", "require_open_shift": ""})"));
  EXPECT_TRUE(a.zatcaPhase2Enabled);
  EXPECT_FALSE(a.requireOpenShift);
  // This flag is true by default: neither a missing value nor an unclear one such as "maybe" turns
  // it off. It takes a clear no, as in the full sign-in answer.
  EXPECT_TRUE(a.rxSoftConfirm);
  EXPECT_FALSE(a.businessVertical);
  const Store b = Store::fromJson(parse(R"({"rx_soft_confirm": "maybe", "zatca_phase2_enabled": null})"));
  EXPECT_TRUE(b.rxSoftConfirm);
  EXPECT_FALSE(b.zatcaPhase2Enabled);
  // Each of the three fields is sent in the wrong shape. They become absent, and the store itself
  // is still read.
  const Store c = Store::fromJson(parse(R"({"size_charts": [1], "scanner_config": "x", "catalog_profile": []})"));
  EXPECT_FALSE(c.sizeCharts);
  EXPECT_FALSE(c.scannerConfig);
  EXPECT_FALSE(c.catalogProfile);
  // A types value of the wrong kind gives a list that is present but empty, while null gives no
  // list at all.
  EXPECT_EQ(Store::fromJson(parse(R"({"types": 5})")).types, std::vector<Types>{});
  EXPECT_FALSE(Store::fromJson(parse(R"({"types": null})")).types);
  EXPECT_FALSE(Store::fromJson(parse(R"({"disabled_modules": "tables"})")).disabledModules);
}

// The registration number is an identifier: its digits survive as written,
// leading zeros included, and it is written back as text.
TEST(LoginModelTest, TaxRegistrationNumberIsKeptAsText) {
  // The last two rows come as numbers. Even the one in exponent form must turn into plain digits;
  // its 15 digits fit a double exactly, so none are lost.
  const std::pair<const char*, const char*> cases[] = {
      {R"("310123456700003")", "310123456700003"},
      {R"("000123456789003")", "000123456789003"},
      {"310123456700003", "310123456700003"},
      {"3.10123456700003e14", "310123456700003"},
  };
  for (const auto& [raw, text] : cases) {
    const Store s = Store::fromJson(Json{{"tax_registration_number", parse(raw)}});
    EXPECT_EQ(s.taxRegistrationNumber, QString::fromUtf8(text)) << raw;
    // The expected value is a JSON string, so writing the number as a number would fail here.
    EXPECT_EQ(s.toJson()["tax_registration_number"], Json(text));
    EXPECT_EQ(Store::fromJson(s.toJson()), s);
  }
}

TEST(LoginModelTest, AvatarIsDefaultCountsOnlyABoolean) {
  // The field is optional, so EXPECT_FALSE means that it is absent. The text "true" and the number
  // 1 are not read as booleans, unlike for is_store_owner.
  EXPECT_FALSE(User::fromJson(parse(R"({"avatar_is_default": "true"})")).avatarIsDefault);
  EXPECT_FALSE(User::fromJson(parse(R"({"avatar_is_default": 1})")).avatarIsDefault);
  EXPECT_EQ(User::fromJson(parse(R"({"avatar_is_default": true})")).avatarIsDefault, true);
  // When absent, the key is left out instead of being written as null.
  EXPECT_FALSE(User::fromJson(parse(R"({})")).toJson().contains("avatar_is_default"));
}

TEST(LoginModelTest, MissingPermissionNamesWriteAnEmptyList) {
  const User u = User::fromJson(parse(R"({"id": "1"})"));
  EXPECT_TRUE(u.permissionNames.isEmpty());
  EXPECT_EQ(u.toJson()["permission_names"], Json::array());
  // A null list is treated like a missing one, while other values that are not lists fail the
  // parse, as tested further down.
  EXPECT_TRUE(User::fromJson(parse(R"({"permission_names": null})")).permissionNames.isEmpty());
}

TEST(LoginModelTest, PinMustChangeOnlyForTheBooleanTrue) {
  // Only a real boolean true sets this flag; 1 and "true" pass for true in the ownership flag but
  // not here.
  for (const char* raw : {"1", R"("true")", "null", "false"}) {
    Json j = Json::object();
    j["pos_pin_must_change"] = parse(raw);
    EXPECT_FALSE(LoginModel::fromJson(j).posPinMustChange) << raw;
  }
  EXPECT_TRUE(LoginModel::fromJson(parse(R"({"pos_pin_must_change": true})")).posPinMustChange);
}

TEST(LoginModelTest, BranchesJsonIsTheWrittenTextOrNull) {
  // Absent branches give the text "null". In the next cases the entry 2 is dropped as no object,
  // and a value of the wrong kind gives an empty list, so "null" and "[]" stay distinct.
  EXPECT_EQ(LoginModel::fromJson(Json::object()).branchesJson(), QStringLiteral("null"));
  EXPECT_EQ(LoginModel::fromJson(parse(R"({"branches": [{"id": 1}, 2]})")).branchesJson(),
            QStringLiteral(R"([{"id":1}])"));
  EXPECT_EQ(LoginModel::fromJson(parse(R"({"branches": "none"})")).branchesJson(), QStringLiteral("[]"));
}

TEST(LoginModelTest, WrongShapesOfNestedRecordsFailTheWholeParse) {
  // Covers the root, the user, the store, the role and the permission names. An empty list does
  // not pass for an empty record, and an object with keys does not pass for the list of names.
  const char* cases[] = {
      R"([])",
      R"("user")",
      R"({"user": 5})",
      R"({"user": []})",
      R"({"user": "x"})",
      R"({"user": {"store": true}})",
      R"({"user": {"store": []}})",
      R"({"user": {"role": "admin"}})",
      R"({"user": {"permission_names": "sell"}})",
      R"({"user": {"permission_names": {"a": "sell"}}})",
      R"({"user": {"permission_names": 0}})",
  };
  for (const char* raw : cases) {
    EXPECT_THROW(LoginModel::fromJson(parse(raw)), ModelParseError) << raw;
    QString error;
    // The same input through the variant that does not throw: the result is empty and the error
    // text must be filled.
    EXPECT_FALSE(LoginModel::tryFromJson(parse(raw), &error)) << raw;
    EXPECT_FALSE(error.isEmpty());
  }
  // Null nested records are simply absent.
  const LoginModel m = LoginModel::fromJson(parse(R"({"user": null, "branches": null})"));
  EXPECT_FALSE(m.user);
  EXPECT_FALSE(m.branches);
  EXPECT_FALSE(User::fromJson(parse(R"({"store": null, "role": null})")).store);
}

TEST(LoginModelTest, AbsurdNestingIsRefusedInsteadOfRecursingWithoutBound) {
  // The pivot field takes JSON of any shape, so the depth of its content is up to the sender.
  std::string deep = R"({"user": {"store": {"pivot": )";
  for (int i = 0; i < 5000; ++i) deep += "[";
  for (int i = 0; i < 5000; ++i) deep += "]";
  deep += "}}}";
  // The JSON text itself parses; it is the model that refuses the 5000 levels. A depth of eight
  // below is still accepted, so the limit lies between the two.
  EXPECT_FALSE(LoginModel::tryFromJson(Json::parse(deep)));
  EXPECT_TRUE(LoginModel::tryFromJson(parse(R"({"user": {"store": {"pivot": [[[[[[[[1]]]]]]]]}}})")));
}

// Values of the wrong kind never fail a parse: each becomes absent or its
// default, and the record still round-trips.
TEST(LoginModelTest, OddScalarValuesBecomeAbsentOrDefault) {
  // One odd value for one field of the user, with a check that says what must become of it.
  struct Case {
    const char* field;
    const char* raw;
    std::function<bool(const User&)> check;
  };
  // Whole numbers must fit 64 signed bits: the lowest one is kept, while 18446744073709551615,
  // 1e300 and longer digit rows become absent instead of wrapping. Only ASCII digits count, with
  // spaces around them allowed. An id turns nearly anything into text: 12.0 becomes "12" and an
  // object its compact JSON, while an empty text stays present. A zero character inside a name
  // does not cut it short. For onboarding, 1.0 is true, but 2 and the text "true" are not.
  const Case cases[] = {
      {"status", R"("")", [](const User& u) { return !u.status; }},
      {"status", R"("  42 ")", [](const User& u) { return u.status == 42; }},
      {"status", R"("١٢٣")", [](const User& u) { return !u.status; }},  // Arabic-Indic digits
      {"status", R"("۱۲")", [](const User& u) { return !u.status; }},    // Persian digits
      {"status", "1e300", [](const User& u) { return !u.status; }},
      {"status", "99999999999999999999999", [](const User& u) { return !u.status; }},
      {"status", R"("99999999999999999999999")", [](const User& u) { return !u.status; }},
      {"status", "-9223372036854775808", [](const User& u) { return u.status == std::numeric_limits<qint64>::min(); }},
      {"status", "18446744073709551615", [](const User& u) { return !u.status; }},
      {"status", R"("NaN")", [](const User& u) { return !u.status; }},
      {"status", "[1]", [](const User& u) { return !u.status; }},
      {"status", "true", [](const User& u) { return u.status == 1; }},
      {"id", "123456789012345678901234567890", [](const User& u) { return u.id && !u.id->isEmpty(); }},
      {"id", "12.0", [](const User& u) { return u.id == QStringLiteral("12"); }},
      {"id", "false", [](const User& u) { return u.id == QStringLiteral("false"); }},
      {"id", R"({"a": 1})", [](const User& u) { return u.id == QStringLiteral(R"({"a":1})"); }},
      {"id", R"("")", [](const User& u) { return u.id == QString(); }},
      {"name_en", "null", [](const User& u) { return !u.nameEn; }},
      {"name_en", R"("\u0000x")", [](const User& u) { return u.nameEn && u.nameEn->size() == 2; }},
      {"is_onboarding_completed", R"("true")", [](const User& u) { return !u.isOnboardingCompleted; }},
      {"is_onboarding_completed", "1.0", [](const User& u) { return u.isOnboardingCompleted; }},
      {"is_onboarding_completed", "2", [](const User& u) { return !u.isOnboardingCompleted; }},
      {"is_onboarding_completed", "null", [](const User& u) { return !u.isOnboardingCompleted; }},
      {"permission_names", R"([[], {}, "a"])", [](const User& u) { return u.permissionNames == QStringList{"[]", "{}", "a"}; }},
      {"permission_names", "[]", [](const User& u) { return u.permissionNames.isEmpty(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.raw);
    Json j = Json::object();
    // The raw text is parsed as JSON first, so each row can hold any kind of value, not just
    // strings.
    j[c.field] = Json::parse(c.raw);
    const auto u = User::tryFromJson(j);
    // Stops the test before the result is dereferenced below if the parse was refused.
    ASSERT_TRUE(u);
    EXPECT_TRUE(c.check(*u));
    // Whatever the odd value became, writing and reading it again must not change it further.
    EXPECT_EQ(User::fromJson(u->toJson()), *u);
  }
  // The same spirit for the sign-in scalars.
  const LoginModel m = LoginModel::fromJson(parse(R"({"access_token": 5, "token_type": [], "expires_in": "soon"})"));
  EXPECT_EQ(m.accessToken, QStringLiteral("5"));
  EXPECT_EQ(m.tokenType, QStringLiteral("[]"));
  EXPECT_FALSE(m.expiresIn);
}

}  // namespace

}  // namespace vel
