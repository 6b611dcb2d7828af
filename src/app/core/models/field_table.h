#pragma once
// The field table of a record from the back end: one entry per JSON key,
// naming the member, how it is read, and in which of the record's forms it
// is read and written. fromJson and toJson both walk the one table, so a key
// is named once and the two directions cannot drift apart.
//
// A table is made by modeljson::table, which refuses (at compile time) a
// table that names a key twice: two entries of one key would read the same
// value twice and write the key twice, the later one silently winning.
//
// The catalog loads tens of thousands of products through such a walk: an
// entry is plain data (a member pointer or two function pointers), the walk
// looks each key up as the hand-written readers did and switches on the
// entry's kind, and nothing is allocated or called through std::function
// per field.
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "core/models/model_fields.h"
#include "core/money/decimal.h"
#include "core/utils/json_readers.h"

namespace vel::modeljson {

// The forms of a record, one bit each. Most records have one; the product
// has the catalog's stored form and the order line's snapshots.
using Forms = std::uint8_t;
inline constexpr Forms kOneForm = 1;
inline constexpr Forms kEveryForm = 0xFF;

enum class Kind : std::uint8_t {
  text,               // std::optional<QString> or OptionalText: coerceString
  trimmedText,        // the same, trimmed; absent when nothing is left
  integer,            // std::optional<qint64>: coerceInt
  decimal,            // std::optional<Decimal>: coerceDecimal
  numberOrText,       // std::optional<Decimal>: coerceDecimal of a number or a text, else absent
  flag,               // std::optional<bool>: true for true or the number 1, else false (never absent)
  flagUnlessRefused,  // std::optional<bool>: as flag, but missing or null is true
  flagOrOneText,      // std::optional<bool>: as flag, and the text "1"; absent when missing or null
  objects,            // std::vector<Json>: the objects of a list, in order
  raw,                // Json: as it came, any kind
  custom,             // through the entry's readFn and writeFn
};

template <class R>
using MemberOf = std::variant<std::monostate, std::optional<QString> R::*, std::optional<qint64> R::*,
                              std::optional<Decimal> R::*, std::optional<bool> R::*, std::vector<Json> R::*,
                              Json R::*, OptionalText R::*>;

template <class R>
struct Field {
  const char* key;
  Kind kind;
  MemberOf<R> member;
  Forms reads = kEveryForm;
  Forms writes = kEveryForm;
  // Left out when absent (or an empty list); otherwise an absent member is
  // written as null.
  bool whenSet = false;
  // Kind::custom. `v` is the key's value (null when missing); `record` names
  // the record in the warning of a nested member of the wrong kind.
  void (*readFn)(const Json& v, R& r, const char* key, const char* record) = nullptr;
  // The value to write; with whenSet a null value is left out.
  Json (*writeFn)(const R& r) = nullptr;

  // Read and written in `forms` only.
  constexpr Field in(Forms forms) const
  {
    Field f = *this;
    f.reads = f.writes = forms;
    return f;
  }
  // Read in `forms`, never written.
  constexpr Field readOnly(Forms forms = kEveryForm) const
  {
    Field f = *this;
    f.reads = forms;
    f.writes = 0;
    return f;
  }
  // Written in `forms`, never read: a value read with something only the
  // caller knows (a setting of the till) is read after the walk.
  constexpr Field writeOnly(Forms forms = kEveryForm) const
  {
    Field f = *this;
    f.reads = 0;
    f.writes = forms;
    return f;
  }
  constexpr Field ifSet() const
  {
    Field f = *this;
    f.whenSet = true;
    return f;
  }
};

namespace detail {

template <class T>
struct MemberTraits;
template <class R, class T>
struct MemberTraits<T R::*> {
  using Record = R;
  using Type = T;
};

template <class T, class R>
T& at(R& r, const MemberOf<R>& m)
{
  return r.*(*std::get_if<T R::*>(&m));
}
template <class T, class R>
const T& at(const R& r, const MemberOf<R>& m)
{
  return r.*(*std::get_if<T R::*>(&m));
}

inline bool isTheNumberOne(const Json& v) { return v.is_number() && v == 1; }
inline bool isTrue(const Json& v) { return v.is_boolean() && v.get<bool>(); }

// A nested record read in its form `F` (0: the record has one form).
template <auto M, Forms F>
void readNested(const Json& v, typename MemberTraits<decltype(M)>::Record& r, const char* key, const char* record)
{
  using N = typename MemberTraits<decltype(M)>::Type::value_type;
  if (const Json* o = objectOf(v, key, record)) {
    if constexpr (F == 0) r.*M = N::fromJson(*o);
    else r.*M = N::fromJson(*o, F);
  }
}
template <auto M, Forms F>
Json writeNested(const typename MemberTraits<decltype(M)>::Record& r)
{
  const auto& n = r.*M;
  if (!n) return Json();
  if constexpr (F == 0) return n->toJson();
  else return n->toJson(F);
}

// A text of a block of rare members (a RareFields member `B` of the record,
// the text `M` of its block): the block is made only when the text is sent.
template <auto B, auto M, bool Trimmed>
void readRareText(const Json& v, typename MemberTraits<decltype(B)>::Record& r, const char*, const char*)
{
  std::optional<QString> t = Trimmed ? trimmedOf(v) : coerceString(v);
  if (t) (r.*B).edit().*M = std::move(t);
}
// A text kept as a SharedText, read as text() reads one.
inline SharedText sharedTextOf(const Json& v) { return SharedText(coerceString(v)); }
inline Json sharedTextJson(const SharedText& t) { return write(t); }
template <auto B, auto M>
void readRareInteger(const Json& v, typename MemberTraits<decltype(B)>::Record& r, const char*, const char*)
{
  if (std::optional<qint64> n = coerceInt(v)) (r.*B).edit().*M = n;
}
template <auto B, auto M>
Json writeRareValue(const typename MemberTraits<decltype(B)>::Record& r)
{
  return write((r.*B).get().*M);
}

// A list of nested records kept in the rare block `B` (the list `M` of it):
// the block is made only for a list with a record in it.
template <auto B, auto M>
void readRareRecords(const Json& v, typename MemberTraits<decltype(B)>::Record& r, const char*, const char*)
{
  using N = typename MemberTraits<decltype(M)>::Type::value_type;
  if (!v.is_array()) return;
  for (const Json& e : v)
    if (e.is_object()) ((r.*B).edit().*M).push_back(N::fromJson(e));
}

// A list of nested records: the list's objects, each read as one.
template <auto M>
void readRecords(const Json& v, typename MemberTraits<decltype(M)>::Record& r, const char*, const char*)
{
  using N = typename MemberTraits<decltype(M)>::Type::value_type;
  if (!v.is_array()) return;
  for (const Json& e : v)
    if (e.is_object()) (r.*M).push_back(N::fromJson(e));
}

// A list of nested records, written back as their list; an empty list is
// written as null (so left out with whenSet).
template <class List>
Json recordsJson(const List& list)
{
  if (list.empty()) return Json();
  Json a = Json::array();
  for (const auto& e : list) a.push_back(e.toJson());
  return a;
}
template <auto M>
Json writeRecords(const typename MemberTraits<decltype(M)>::Record& r)
{
  return recordsJson(r.*M);
}
template <auto B, auto M>
Json writeRareRecords(const typename MemberTraits<decltype(B)>::Record& r)
{
  return recordsJson((r.*B).get().*M);
}

}  // namespace detail

// The entries, one factory per kind; the member's type is checked here.
namespace field {

template <class R>
constexpr Field<R> text(const char* key, std::optional<QString> R::*m) { return {key, Kind::text, m}; }
template <class R>
constexpr Field<R> trimmedText(const char* key, std::optional<QString> R::*m) { return {key, Kind::trimmedText, m}; }
template <class R>
constexpr Field<R> text(const char* key, OptionalText R::*m) { return {key, Kind::text, m}; }
template <class R>
constexpr Field<R> trimmedText(const char* key, OptionalText R::*m) { return {key, Kind::trimmedText, m}; }
template <class R>
constexpr Field<R> integer(const char* key, std::optional<qint64> R::*m) { return {key, Kind::integer, m}; }
template <class R>
constexpr Field<R> decimal(const char* key, std::optional<Decimal> R::*m) { return {key, Kind::decimal, m}; }
template <class R>
constexpr Field<R> numberOrText(const char* key, std::optional<Decimal> R::*m) { return {key, Kind::numberOrText, m}; }
template <class R>
constexpr Field<R> flag(const char* key, std::optional<bool> R::*m) { return {key, Kind::flag, m}; }
template <class R>
constexpr Field<R> flagUnlessRefused(const char* key, std::optional<bool> R::*m)
{
  return {key, Kind::flagUnlessRefused, m};
}
template <class R>
constexpr Field<R> flagOrOneText(const char* key, std::optional<bool> R::*m) { return {key, Kind::flagOrOneText, m}; }
template <class R>
constexpr Field<R> objects(const char* key, std::vector<Json> R::*m) { return {key, Kind::objects, m}; }
template <class R>
constexpr Field<R> raw(const char* key, Json R::*m) { return {key, Kind::raw, m}; }
template <class R>
constexpr Field<R> custom(const char* key, void (*read)(const Json&, R&, const char*, const char*),
                          Json (*write)(const R&))
{
  return {key, Kind::custom, {}, kEveryForm, kEveryForm, false, read, write};
}
// The text `M` of the rare block `B` (see RareFields), read as text() or
// trimmedText() reads one. As a custom entry, an absent text is written as
// null, and left out with ifSet().
template <auto B, auto M>
constexpr auto rareText(const char* key)
{
  using R = typename detail::MemberTraits<decltype(B)>::Record;
  return custom<R>(key, &detail::readRareText<B, M, false>, &detail::writeRareValue<B, M>);
}
template <auto B, auto M>
constexpr auto rareTrimmedText(const char* key)
{
  using R = typename detail::MemberTraits<decltype(B)>::Record;
  return custom<R>(key, &detail::readRareText<B, M, true>, &detail::writeRareValue<B, M>);
}
// The integer `M` of the rare block `B`, read as integer() reads one.
template <auto B, auto M>
constexpr auto rareInteger(const char* key)
{
  using R = typename detail::MemberTraits<decltype(B)>::Record;
  return custom<R>(key, &detail::readRareInteger<B, M>, &detail::writeRareValue<B, M>);
}
// A nested record (std::optional<N>), read leniently: a value that is not an
// object is absent, with a warning. `F` is the nested record's form.
template <auto M, Forms F = 0>
constexpr auto nested(const char* key)
{
  using R = typename detail::MemberTraits<decltype(M)>::Record;
  return custom<R>(key, &detail::readNested<M, F>, &detail::writeNested<M, F>);
}
// A member of any type, read from the key's value by `Read` (T(const Json&))
// and written by `Write` (Json(const T&)); nullptr for `Write` reads only.
template <auto M, auto Read, auto Write>
constexpr auto value(const char* key)
{
  using R = typename detail::MemberTraits<decltype(M)>::Record;
  constexpr auto read = [](const Json& v, R& r, const char*, const char*) { r.*M = Read(v); };
  if constexpr (std::is_null_pointer_v<decltype(Write)>) {
    return custom<R>(key, read, nullptr).readOnly();
  } else {
    return custom<R>(key, read, [](const R& r) -> Json { return Write(r.*M); });
  }
}
// A text that many records repeat, kept as a SharedText: read as text()
// reads one; an absent text is written as null, and left out with ifSet().
template <auto M>
constexpr auto sharedText(const char* key)
{
  return value<M, &detail::sharedTextOf, &detail::sharedTextJson>(key);
}
// A list of nested records (std::vector<N>), read as `records` and written
// as the list of their toJson; meant for whenSet (an empty list is null).
template <auto M>
constexpr auto recordList(const char* key)
{
  using R = typename detail::MemberTraits<decltype(M)>::Record;
  return custom<R>(key, &detail::readRecords<M>, &detail::writeRecords<M>);
}
// A list of nested records (std::vector<N>), read only.
template <auto M>
constexpr auto records(const char* key)
{
  using R = typename detail::MemberTraits<decltype(M)>::Record;
  return custom<R>(key, &detail::readRecords<M>, nullptr).readOnly();
}

// The same two, for a list kept in the rare block `B` (see RareFields).
template <auto B, auto M>
constexpr auto rareRecordList(const char* key)
{
  using R = typename detail::MemberTraits<decltype(B)>::Record;
  return custom<R>(key, &detail::readRareRecords<B, M>, &detail::writeRareRecords<B, M>);
}
template <auto B, auto M>
constexpr auto rareRecords(const char* key)
{
  using R = typename detail::MemberTraits<decltype(B)>::Record;
  return custom<R>(key, &detail::readRareRecords<B, M>, nullptr).readOnly();
}

}  // namespace field

// A field table: its entries in the order the body is written in, each key
// named once. Made only by modeljson::table.
template <class R, std::size_t N>
class Table {
 public:
  constexpr const Field<R>* begin() const { return fields_; }
  constexpr const Field<R>* end() const { return fields_ + N; }
  constexpr std::size_t size() const { return N; }

 private:
  template <class T, std::size_t M>
  friend consteval Table<T, M> table(const Field<T> (&fields)[M]);
  constexpr Table() = default;
  Field<R> fields_[N] = {};
};

// Whether no two entries share a key.
template <class R, std::size_t N>
constexpr bool namesEachKeyOnce(const Field<R> (&fields)[N])
{
  for (std::size_t i = 0; i < N; ++i)
    for (std::size_t k = i + 1; k < N; ++k)
      if (std::string_view(fields[i].key) == std::string_view(fields[k].key)) return false;
  return true;
}

// Whether every custom entry has the reader of the forms it is read in and
// the writer of those it is written in.
template <class R, std::size_t N>
constexpr bool customEntriesComplete(const Field<R> (&fields)[N])
{
  for (const Field<R>& f : fields)
    if (f.kind == Kind::custom && ((f.reads && !f.readFn) || (f.writes && !f.writeFn))) return false;
  return true;
}

namespace detail {
// Not constexpr: reaching one while a table is made stops the compile there.
inline void aKeyIsNamedTwice() {}
inline void aCustomEntryLacksItsReaderOrWriter() {}
}  // namespace detail

// The table of `fields`; a key named twice, or a custom entry read or
// written without its function, does not compile. A key read in more than
// one way (a number and its text, several spellings of one flag) is one
// custom entry that fills every member it feeds.
template <class R, std::size_t N>
consteval Table<R, N> table(const Field<R> (&fields)[N])
{
  if (!namesEachKeyOnce(fields)) detail::aKeyIsNamedTwice();
  if (!customEntriesComplete(fields)) detail::aCustomEntryLacksItsReaderOrWriter();
  Table<R, N> t;
  for (std::size_t i = 0; i < N; ++i) t.fields_[i] = fields[i];
  return t;
}

// Reads the fields of `form` from the object `j` (a non-object reads as one
// with no members) into `r`.
template <class R, std::size_t N>
void readFields(const Json& j, R& r, const Table<R, N>& table, Forms form, const char* record)
{
  for (const Field<R>& f : table) {
    if (!(f.reads & form)) continue;
    const Json& v = jsonField(j, f.key);
    switch (f.kind) {
      case Kind::text:
      case Kind::trimmedText: {
        std::optional<QString> t = f.kind == Kind::text ? coerceString(v) : trimmedOf(v);
        if (std::holds_alternative<OptionalText R::*>(f.member)) detail::at<OptionalText>(r, f.member) = std::move(t);
        else detail::at<std::optional<QString>>(r, f.member) = std::move(t);
        break;
      }
      case Kind::integer: detail::at<std::optional<qint64>>(r, f.member) = coerceInt(v); break;
      case Kind::decimal: detail::at<std::optional<Decimal>>(r, f.member) = coerceDecimal(v); break;
      case Kind::numberOrText:
        if (v.is_number() || v.is_string()) detail::at<std::optional<Decimal>>(r, f.member) = coerceDecimal(v);
        break;
      case Kind::flag:
        detail::at<std::optional<bool>>(r, f.member) = detail::isTheNumberOne(v) || detail::isTrue(v);
        break;
      case Kind::flagUnlessRefused:
        detail::at<std::optional<bool>>(r, f.member) = v.is_null() || detail::isTheNumberOne(v) || detail::isTrue(v);
        break;
      case Kind::flagOrOneText:
        if (!v.is_null())
          detail::at<std::optional<bool>>(r, f.member) = detail::isTrue(v) || detail::isTheNumberOne(v) ||
                                                         (v.is_string() && v.get_ref<const std::string&>() == "1");
        break;
      case Kind::objects:
        if (v.is_array()) {
          auto& out = detail::at<std::vector<Json>>(r, f.member);
          for (const Json& e : v)
            if (e.is_object()) out.push_back(e);
        }
        break;
      case Kind::raw: detail::at<Json>(r, f.member) = v; break;
      case Kind::custom: f.readFn(v, r, f.key, record); break;
    }
  }
}

// The fields of `form` written from `r`, in the table's order.
template <class R, std::size_t N>
Json writeFields(const R& r, const Table<R, N>& table, Forms form)
{
  Json j = Json::object();
  for (const Field<R>& f : table) {
    if (!(f.writes & form)) continue;
    switch (f.kind) {
      case Kind::text:
      case Kind::trimmedText: {
        if (std::holds_alternative<OptionalText R::*>(f.member)) {
          const auto& m = detail::at<OptionalText>(r, f.member);
          if (m || !f.whenSet) j[f.key] = write(m);
          break;
        }
        const auto& m = detail::at<std::optional<QString>>(r, f.member);
        if (m || !f.whenSet) j[f.key] = write(m);
        break;
      }
      case Kind::integer: {
        const auto& m = detail::at<std::optional<qint64>>(r, f.member);
        if (m || !f.whenSet) j[f.key] = write(m);
        break;
      }
      case Kind::decimal:
      case Kind::numberOrText: {
        const auto& m = detail::at<std::optional<Decimal>>(r, f.member);
        if (m || !f.whenSet) j[f.key] = write(m);
        break;
      }
      case Kind::flag:
      case Kind::flagUnlessRefused:
      case Kind::flagOrOneText: {
        const auto& m = detail::at<std::optional<bool>>(r, f.member);
        if (m || !f.whenSet) j[f.key] = write(m);
        break;
      }
      case Kind::objects: {
        const auto& m = detail::at<std::vector<Json>>(r, f.member);
        if (!m.empty() || !f.whenSet) j[f.key] = Json(m);
        break;
      }
      case Kind::raw: {
        const auto& m = detail::at<Json>(r, f.member);
        if (!m.is_null() || !f.whenSet) j[f.key] = m;
        break;
      }
      case Kind::custom: {
        Json v = f.writeFn(r);
        if (!v.is_null() || !f.whenSet) j[f.key] = std::move(v);
        break;
      }
    }
  }
  return j;
}

}  // namespace vel::modeljson
