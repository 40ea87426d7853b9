#pragma once
// Large pages for the heap. Loading a data folder of thousands of tags makes hundreds of
// thousands of small records at start, and faulting in their fresh 4 KiB pages one at a time can
// cost as much as decoding them (on a virtual machine, more). Taking the heap's memory in 2 MiB
// pages removes nearly all of those faults. Nothing changes but how memory is mapped.

namespace zephron::platform {

// Call once, first thing in the process, before it allocates much. Does nothing where the
// platform's allocator offers no such advice, and costs nothing where the system has no large
// pages to give.
void useLargePagesForTheHeap();

}  // namespace zephron::platform
