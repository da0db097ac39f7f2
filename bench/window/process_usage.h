#pragma once

// What the kernel says a running process has used, read from /proc.

#include <sys/types.h>

namespace brisk::bench {

/// Processor time used by all the process's threads so far (utime + stime in /proc/PID/stat), in
/// milliseconds. Counted in clock ticks, so it moves in steps of 1000 / sysconf(_SC_CLK_TCK) ms (10 ms).
double cpuMilliseconds(pid_t pid);

/// Processor time used by all the process's live threads so far, in microseconds, from the scheduler's
/// own nanosecond count (/proc/PID/task/*/schedstat): fine enough for a single frame.
double cpuMicroseconds(pid_t pid);

/// The process's resident set (VmRSS in /proc/PID/status), in kilobytes.
long residentKilobytes(pid_t pid);

/// Voluntary plus involuntary context switches of all the process's live threads (from
/// /proc/PID/task/*/status): each time a sleeping thread woke up and ran counts at least one.
long contextSwitches(pid_t pid);

/// The clock tick the CPU figures are counted in, in milliseconds.
double cpuTickMilliseconds();

}  // namespace brisk::bench
