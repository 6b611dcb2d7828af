#pragma once
// Reads the back end's answers into ordered_json several times faster than
// nlohmann's own reader, which keeps every character it reads for its error
// messages and goes through the C library's locale for each number: a list
// of 50 boxes took longer to read than to fetch over the loopback.
//
// The value read is the one nlohmann's parse gives, type for type (a
// non-negative integer is unsigned, a negative one signed, an integer too
// large for 64 bits a double; a key given twice keeps its first place and
// its last value). Anything the quick reader does not take as it stands (an
// error, a byte-order mark, nesting deeper than it recurses, a number it
// cannot read exactly) is handed to nlohmann's parse, whose verdict stands,
// so both accept and refuse the same texts.
#include <nlohmann/json.hpp>

namespace vel {

// The value in [begin, end); a discarded value when the text is not JSON.
nlohmann::ordered_json parseJson(const char* begin, const char* end);

// The quick reader alone: false when it left the text to nlohmann (out is
// then unspecified). For the tests that hold the two readers to one result.
bool parseJsonQuickly(const char* begin, const char* end, nlohmann::ordered_json& out);

}  // namespace vel
