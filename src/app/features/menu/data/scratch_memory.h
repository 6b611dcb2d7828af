#pragma once
// After a load that built large temporary trees (a menu's pages, the
// catalog feed, a cache file), the allocator keeps the freed memory resident,
// and each worker thread that parsed a part keeps its own: handing the free
// pages back to the system leaves the till holding only what it keeps.

namespace vel {

void releaseScratchMemory();

}  // namespace vel
