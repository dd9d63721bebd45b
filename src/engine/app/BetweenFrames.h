#pragma once

#include <cstddef>
#include <functional>

namespace engine {

/// Work handed to the main thread from anywhere (a platform callback, a worker thread), run at the
/// start of the next frame before anything else of it. What a task posts in turn waits for the
/// frame after, so an answer never arrives in the frame that asked for it.
namespace BetweenFrames {

/// Safe to call from any thread.
void Post(std::function<void()> task);
/// Runs, in the order posted, every task posted before this call. The engine calls it once per
/// frame; tests without an engine call it themselves.
void RunPosted();
/// Drops every waiting task (the scene they point into is going away).
void Clear();
std::size_t Pending();

} // namespace BetweenFrames

} // namespace engine
