#pragma once

namespace ZMedia::test {

// Voluntary context switches of every thread of this process so far: each
// is a thread that slept and was woken (or timed out), so a stage that polls
// shows up here however loaded the machine is.
long voluntary_switches();

}  // namespace ZMedia::test
