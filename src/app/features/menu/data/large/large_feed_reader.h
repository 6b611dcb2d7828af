#pragma once
// Reading the large catalog's logs without a JSON tree: each line is checked
// as JSON in one pass that only notes where its values lie, and every usable
// row is then written straight into a packed record. A full-sync log of
// 200,000 rows so costs a few passes over its text, not a heap object per
// field.
//
// The rows come out exactly as CompactProduct::fromFeed reads them (the
// tests compare the two on every field); values of unusual types (numbers
// written as texts, escaped texts, the few lists a row may carry) go through
// the same lenient readers on a small tree of that value alone.
//
// Plain data, no Qt object inside: runs on the background worker.
#include <QtCore/QString>

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "features/menu/data/large/large_row_table.h"

namespace vel {

struct LargeReplay;

// One JSON value as found in a text: its kind and its whole text (a string
// with its quotes).
struct LargeJsonSpan {
  enum class Kind : quint8 { absent, null, boolean, integer, number, string, array, object };
  Kind kind = Kind::absent;
  bool escaped = false;  // a string holding escapes
  std::string_view raw;

  bool present() const { return kind != Kind::absent; }
  // A string's text between its quotes (escapes as written).
  std::string_view inner() const { return raw.substr(1, raw.size() - 2); }
};

// Checks one JSON text as nlohmann's parser does (grammar, UTF-8, escapes,
// numbers that overflow a double) and notes its spans. Iterative, so deep
// nesting cannot exhaust the stack.
class LargeJsonScanner {
 public:
  LargeJsonScanner(const char* begin, const char* end) : p_(begin), end_(end) {}
  // One whole value with nothing but blanks around it (a UTF-8 byte order
  // mark may lead, as nlohmann allows).
  static bool document(std::string_view text, LargeJsonSpan& out);
  // The next value, checked whole; false when it is not valid JSON.
  bool value(LargeJsonSpan& out);

  // Members of an object already checked: calls f(key, value) for each, the
  // key unescaped when it holds escapes.
  template <typename F>
  static void members(const LargeJsonSpan& object, F&& f);
  // Elements of an array already checked.
  template <typename F>
  static void elements(const LargeJsonSpan& array, F&& f);

 private:
  static void skipBlanks(const char*& p, const char* end)
  {
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')) ++p;
  }
  // The next value of a text already checked, found without checking it
  // again.
  static bool skipValid(const char*& p, const char* end, LargeJsonSpan& out);
  void blanks();
  bool string(LargeJsonSpan& out);
  bool number(LargeJsonSpan& out);
  bool literal(std::string_view word);
  bool scalar(LargeJsonSpan& out);

  const char* p_;
  const char* end_;
  std::vector<char> stack_;
};

// A key with escapes, decoded; the raw text otherwise.
std::string largeJsonKey(const LargeJsonSpan& key, std::string& scratch);

// Rows of a log in the order they come, by id: a later row of an id takes
// the place of the earlier one, a removing row drops it. packed() then lays
// the rows that remain out in state order (folded name, then id).
class LargeFeedRows {
 public:
  void reserve(size_t rows, size_t bytes);
  void upsert(const LargeRowFields& row);
  void remove(std::string_view id);
  int count() const { return live_; }
  LargeRowTable packed() const;

 private:
  int find(std::string_view id, quint64 hash) const;
  void grow();

  LargeRowTable table_;
  std::vector<char> alive_;
  std::vector<quint64> slots_;  // row + 1 and the id's hash; 0 is free
  int live_ = 0;
};

// Applies every readable line of a log to rows, in order, as
// replayLargeLog does; stops at the first line that is not JSON.
LargeReplay replayLargeLogPacked(const QString& path, LargeFeedRows& rows, const QString& imageBase);

// ---- templates ----

template <typename F>
void LargeJsonScanner::members(const LargeJsonSpan& object, F&& f)
{
  const char* p = object.raw.data() + 1;
  const char* const end = object.raw.data() + object.raw.size() - 1;
  LargeJsonSpan key, value;
  while (true) {
    skipBlanks(p, end);
    if (p >= end || !skipValid(p, end, key)) return;
    skipBlanks(p, end);
    ++p;  // ':'
    skipBlanks(p, end);
    if (!skipValid(p, end, value)) return;
    f(key, value);
    skipBlanks(p, end);
    if (p >= end) return;
    ++p;  // ','
  }
}

template <typename F>
void LargeJsonScanner::elements(const LargeJsonSpan& array, F&& f)
{
  const char* p = array.raw.data() + 1;
  const char* const end = array.raw.data() + array.raw.size() - 1;
  LargeJsonSpan value;
  while (true) {
    skipBlanks(p, end);
    if (p >= end || !skipValid(p, end, value)) return;
    f(value);
    skipBlanks(p, end);
    if (p >= end) return;
    ++p;  // ','
  }
}

}  // namespace vel
