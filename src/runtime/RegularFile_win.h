#pragma once

#include <functional>

// Runs before each try at opening a file to read it, with the try's number from 1: lets tests have
// a holder let go at a known try. An empty function removes it. Returns the previous one.
using ReadTryHook = std::function<void(int)>;
ReadTryHook setReadTryHook(ReadTryHook hook);
