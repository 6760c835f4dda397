#pragma once
// What the delaying proxy's process counts, in memory it shares with the benchmark that
// started it: the bytes the server sent and the round trips (the times the server answered
// after the client had sent), across every connection.
#include <atomic>

namespace atraso {

struct Contagens {
    std::atomic<long long> recebidos{0}, viagens{0};
};
static_assert(std::atomic<long long>::is_always_lock_free, "the counts are shared between processes");

} // namespace atraso
