#pragma once

#include <set>
#include <string>

namespace ZMedia::test {

// The threads of this process now.
std::set<std::string> thread_ids();

// Voluntary context switches so far of the threads of this process that
// are not in `except` (say, those from before the stages started, the
// test's own and a sanitizer's among them). Each is a thread that slept and
// was woken or timed out, so a stage that polls shows up here however loaded
// the machine is.
long voluntary_switches(const std::set<std::string> &except);

}  // namespace ZMedia::test
