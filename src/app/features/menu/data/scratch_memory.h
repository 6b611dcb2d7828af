#pragma once
// After a load that built large temporary trees (a menu's pages, the
// catalog feed, a cache file) or a write that encoded a whole file, the
// allocator keeps the freed memory resident, and each thread that did a part
// keeps its own: handing the free pages back to the system leaves the till
// holding only what it keeps.

namespace vel {

// Half a second later; on a thread with an event loop.
void releaseScratchMemory();
// At once, for a worker at the end of its job.
void releaseScratchMemoryNow();

}  // namespace vel
