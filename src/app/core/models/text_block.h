#pragma once
// A record's own texts laid end to end in one block. Each text of a record
// read from the back end was a block of its own: a 16-byte header, the
// allocator's word and its rounding on a few characters, and a record keeps
// half a dozen of them (its id, names, codes, price and picture paths, and
// those of its variants and packs).
//
// Each text stays a whole QString over its part of the block, ended by its
// own zero: it reads, compares, hashes and converts as before, and a change
// to one copies it out first (the block is shared by every text in it). The
// block lives while any of its texts does.
#include <QtCore/QString>

#include <vector>

namespace vel {

// Puts the given texts into one block: those not null, not empty and held
// by nobody else (a text shared with other records or fields stays as it
// is); a null pointer is passed over. Fewer than two such texts: nothing
// changes.
void packTexts(const std::vector<QString*>& texts);

}  // namespace vel
