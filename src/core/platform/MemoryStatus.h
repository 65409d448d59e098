#pragma once

namespace ld {

/// How much of the computer's memory is free, for the status pane of the results window.
namespace MemoryStatus {
/// Free physical memory in percent of all, or -1 where the system does not tell.
int freePercent();
} // namespace MemoryStatus

} // namespace ld
