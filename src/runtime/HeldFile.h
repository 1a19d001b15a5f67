#pragma once

#include <chrono>

// How long a file another program holds for a moment (a virus scanner, an indexer, a backup or a
// sync tool) is waited for: tried this often in all, at this interval, for about two seconds.
namespace HeldFile {
constexpr int tries = 20;
constexpr auto retryInterval = std::chrono::milliseconds(100);
} // namespace HeldFile
