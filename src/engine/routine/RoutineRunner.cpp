/*
 * Drives coroutines through two phases per frame, with one RoutineState per started routine in a
 * map keyed by id. Start runs a routine to its first wait; the awaitables then call Park, which
 * records the innermost frame, the kind of wait and a suspend order from a growing counter.
 * ResumePhase takes a snapshot of the parked routines, and Due picks those whose wait is over for
 * Resume. A running routine may start or stop others, so ids are looked up again before use, and
 * Finish unlinks an entry before it destroys the frames.
 */
#include "engine/routine/RoutineRunner.h"

#include "engine/DebugLog.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cassert>
#include <utility>
#include <vector>

namespace engine {

namespace {
// Seconds waits compare sums of float and double seconds; without a little slack a wait of 0.3 s
// on 0.1 s frames would last a frame longer than it should.
constexpr double WAIT_EPSILON = 1e-5;
// Ended routines' nodes kept for the next ones to start.
constexpr std::size_t SPARE_NODES = 64;
} // namespace

RoutineRunner::~RoutineRunner() {
    StopAll();
}

RoutineRunner& RoutineRunner::Default() {
    static RoutineRunner sDefault;
    return sDefault;
}

RoutineState& RoutineRunner::StateOf(Routine::Handle h) {
    RoutineState* state = h.promise().mState;
    assert(state && "a routine can only wait while a RoutineRunner drives it");
    return *state;
}

RoutineHandle RoutineRunner::Start(Routine routine, LifetimeWatch host, const void* hostKey,
                                   std::string name) {
    // On either early return the parameter still owns the frame, so its destructor frees it.
    if (!routine.Valid() || routine.Done())
        return {};
    if (host.Watching() && !host.Alive())
        return {};
    // A routine per step starts many times a move: its book-keeping and map node are reused.
    RoutineMap::node_type node;
    std::unique_ptr<RoutineState> state;
    if (!mSpareNodes.empty()) {
        node = std::move(mSpareNodes.back());
        mSpareNodes.pop_back();
        state = std::move(node.mapped());
    }
    if (!state)
        state = std::make_unique<RoutineState>();
    state->mRunner = this;
    state->mId = mNextId++;
    // From here on the runner owns the frame, and Finish destroys it.
    state->mRoot = routine.Release();
    state->mRoot.promise().mState = state.get();
    state->mLeaf = state->mRoot;
    state->mHost = std::move(host);
    state->mHostKey = hostKey;
    state->mName = std::move(name);
    // Kept apart from the state, which moves into the map and may already be reset by Finish when
    // Resume returns.
    const uint64_t id = state->mId;
    if (node) {
        node.key() = id;
        node.mapped() = std::move(state);
        mRoutines.insert(std::move(node));
    } else {
        mRoutines.emplace(id, std::move(state));
    }
    Resume(id);
    if (!IsRunning(RoutineHandle{id}))
        return {};
    return RoutineHandle{id};
}

// The order value only grows, so it serves both to sort resumptions within a phase and to show
// whether a routine has parked again since a snapshot was taken.
void RoutineRunner::Park(RoutineState& state, std::coroutine_handle<> leaf, RoutineWait wait) {
    state.mLeaf = leaf;
    state.mWait = wait;
    state.mSuspendOrder = mNextSuspendOrder++;
    state.mSuspendFrame = Time::FrameCount();
}

void RoutineRunner::Resume(uint64_t id) {
    auto it = mRoutines.find(id);
    if (it == mRoutines.end())
        return;
    RoutineState& state = *it->second;
    if (state.mStopRequested || (state.mHost.Watching() && !state.mHost.Alive())) {
        Finish(id);
        return;
    }
    // Cleared before resuming, because the next awaitable sets it again from inside resume().
    state.mWait = RoutineWait::NONE;
    // While this is set, Stop only flags the routine and ResumePhase skips it, so the entry and
    // the `state` reference outlive resume() even when the routine stops itself.
    state.mRunning = true;
    state.mLeaf.resume();
    state.mRunning = false;
    if (state.mRoot.done()) {
        // A nested routine's exception is rethrown into its parent by await_resume, so the root's
        // promise holds only what no routine in the chain caught.
        if (auto error = state.mRoot.promise().mException) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                DebugLog::LogError("Routine '" + state.mName +
                                   "' ended by an exception: " + e.what());
            } catch (...) {
                DebugLog::LogError("Routine '" + state.mName + "' ended by an exception");
            }
        }
        Finish(id);
    } else if (state.mStopRequested) {
        Finish(id);
    }
}

void RoutineRunner::Finish(uint64_t id) {
    auto it = mRoutines.find(id);
    if (it == mRoutines.end())
        return;
    // Unlink first: destroying the frames runs destructors that may call back into the runner.
    RoutineMap::node_type node = mRoutines.extract(it);
    // A child routine held in its parent's frame is destroyed with it, so destroying the root ends
    // the chain.
    node.mapped()->mRoot.destroy();
    // The node keeps its allocated state for the next Start. The state must be reset first: a
    // leftover mStopRequested would end the next routine before it ran.
    if (mSpareNodes.size() < SPARE_NODES) {
        *node.mapped() = RoutineState{};
        mSpareNodes.push_back(std::move(node));
    }
}

void RoutineRunner::Stop(RoutineHandle handle) {
    auto it = mRoutines.find(handle.id);
    if (it == mRoutines.end())
        return;
    // Destroying a coroutine that is not suspended is undefined behaviour, so a running one is
    // flagged and Resume finishes it once it suspends.
    if (it->second->mRunning)
        it->second->mStopRequested = true;
    else
        Finish(handle.id);
}

void RoutineRunner::Stop(const void* hostKey, std::string_view name) {
    // Ids are collected first because stopping erases from the map, and destructors run by it may
    // change the map further. An id that has gone by its turn is ignored by Stop.
    std::vector<uint64_t> ids;
    for (const auto& [id, state] : mRoutines)
        if (state->mHostKey == hostKey && state->mName == name)
            ids.push_back(id);
    for (uint64_t id : ids)
        Stop(RoutineHandle{id});
}

void RoutineRunner::StopAll(const void* hostKey) {
    std::vector<uint64_t> ids;
    for (const auto& [id, state] : mRoutines)
        if (state->mHostKey == hostKey)
            ids.push_back(id);
    for (uint64_t id : ids)
        Stop(RoutineHandle{id});
}

void RoutineRunner::StopAll() {
    std::vector<uint64_t> ids;
    for (const auto& entry : mRoutines)
        ids.push_back(entry.first);
    for (uint64_t id : ids)
        Stop(RoutineHandle{id});
}

// A routine flagged to stop counts as ended here, although its frames exist until it next
// suspends.
bool RoutineRunner::IsRunning(RoutineHandle handle) const {
    auto it = mRoutines.find(handle.id);
    return it != mRoutines.end() && !it->second->mStopRequested;
}

std::size_t RoutineRunner::Count() const {
    return static_cast<std::size_t>(
        std::count_if(mRoutines.begin(), mRoutines.end(),
                      [](const auto& e) { return !e.second->mStopRequested; }));
}

std::size_t RoutineRunner::CountOnHost(const void* hostKey) const {
    return static_cast<std::size_t>(
        std::count_if(mRoutines.begin(), mRoutines.end(), [&](const auto& e) {
            return e.second->mHostKey == hostKey && !e.second->mStopRequested;
        }));
}

double RoutineRunner::SecondsUntilTimedWait() const {
    double first = -1.0;
    for (const auto& entry : mRoutines) {
        const RoutineState& state = *entry.second;
        double left = 0.0;
        if (state.mWait == RoutineWait::SECONDS_REALTIME) {
            left = state.mWaitUntilTime - Time::UnscaledTime();
        } else if (state.mWait == RoutineWait::SECONDS_GAME) {
            // Game time moves at the time scale; a paused game keeps its waits waiting.
            if (Time::TimeScale() <= 0.0f)
                continue;
            // Converts game seconds into real ones: 1 s of game time left at a time scale of 0.5
            // takes 2 real seconds.
            left = (state.mWaitUntilTime - Time::GameTime()) / Time::TimeScale();
        } else {
            continue;
        }
        // An overdue wait counts as 0, so a negative result can only mean that no timed wait was
        // found.
        left = left > 0.0 ? left : 0.0;
        first = first < 0.0 || left < first ? left : first;
    }
    return first;
}

bool RoutineRunner::Due(const RoutineState& state, bool endOfFrame, uint64_t phaseStart) const {
    // Orders from phaseStart on belong to waits begun during this phase, which are left for a
    // later one.
    if (state.mRunning || state.mSuspendOrder >= phaseStart)
        return false;
    switch (state.mWait) {
    case RoutineWait::END_OF_FRAME:
        return endOfFrame;
    case RoutineWait::NEXT_FRAME:
        // A next-frame wait begun earlier in frame 10, say in a component's update, fails 10 > 10
        // and resumes in frame 11.
        return !endOfFrame && Time::FrameCount() > state.mSuspendFrame;
    case RoutineWait::SECONDS_REALTIME:
        return !endOfFrame && Time::UnscaledTime() + WAIT_EPSILON >= state.mWaitUntilTime;
    case RoutineWait::SECONDS_GAME:
        return !endOfFrame && Time::GameTime() + WAIT_EPSILON >= state.mWaitUntilTime;
    case RoutineWait::PREDICATE:
        // An empty predicate counts as met, as it does in WaitUntil::await_ready.
        return !endOfFrame && (!state.mPredicate || state.mPredicate());
    case RoutineWait::NONE:
        return false;
    }
    return false;
}

void RoutineRunner::ResumePhase(bool endOfFrame) {
    const uint64_t phaseStart = mNextSuspendOrder;
    // The lists are kept between frames so a steady frame allocates nothing; a phase resumed from
    // inside a routine gets lists of its own.
    std::vector<std::pair<uint64_t, uint64_t>> nestedOrder;
    std::vector<uint64_t> nestedDead;
    const bool outermost = mPhaseDepth == 0;
    auto& order = outermost ? mPhaseOrder : nestedOrder; // (suspend order, id)
    auto& dead = outermost ? mPhaseDead : nestedDead;
    order.clear();
    dead.clear();
    // Lowers the depth again on every way out of the scope, exceptions included. Left raised, it
    // would make later phases use the nested lists and allocate each time.
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    } depth(mPhaseDepth);
    for (const auto& [id, state] : mRoutines) {
        if (state->mRunning)
            continue;
        // A routine with a dead host is dropped in whichever phase comes first, whatever it waits
        // for, and before any other routine resumes.
        if (state->mStopRequested || (state->mHost.Watching() && !state->mHost.Alive()))
            dead.push_back(id);
        else if (state->mWait != RoutineWait::NONE)
            order.emplace_back(state->mSuspendOrder, id);
    }
    for (uint64_t id : dead)
        Finish(id);
    // Pairs compare by suspend order first: routine 1 parked at order 9 resumes after routine 2
    // parked at order 5, although the map lists it first.
    std::sort(order.begin(), order.end());
    for (const auto& [suspendOrder, id] : order) {
        auto it = mRoutines.find(id);
        // A routine resumed earlier in this loop may have ended this one, or a nested phase may
        // have resumed it and let it park again, which the changed order reveals.
        if (it == mRoutines.end() || it->second->mSuspendOrder != suspendOrder)
            continue;
        if (Due(*it->second, endOfFrame, phaseStart))
            Resume(id);
    }
}

void RoutineRunner::ResumeAfterUpdate() {
    ResumePhase(false);
}

void RoutineRunner::ResumeEndOfFrame() {
    ResumePhase(true);
}

// The awaitables park the routine on its runner; the runner resumes it in the matching phase.

void NextFrame::await_suspend(Routine::Handle h) const {
    // `h` is the coroutine that awaits, possibly a nested one. Its promise points at the state
    // shared with the root, so Park makes `h` the leaf to resume.
    RoutineState& state = RoutineRunner::StateOf(h);
    state.mRunner->Park(state, h, RoutineWait::NEXT_FRAME);
}

void EndOfFrame::await_suspend(Routine::Handle h) const {
    RoutineState& state = RoutineRunner::StateOf(h);
    state.mRunner->Park(state, h, RoutineWait::END_OF_FRAME);
}

void WaitSecondsRealtime::await_suspend(Routine::Handle h) const {
    RoutineState& state = RoutineRunner::StateOf(h);
    state.mRunner->Park(state, h, RoutineWait::SECONDS_REALTIME);
    // The deadline is absolute: a wait of 2 s begun at clock time 10 is due at 12.
    state.mWaitUntilTime = Time::UnscaledTime() + seconds;
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    RoutineState& state = RoutineRunner::StateOf(h);
    state.mRunner->Park(state, h, RoutineWait::SECONDS_GAME);
    state.mWaitUntilTime = Time::GameTime() + seconds;
}

void WaitUntil::await_suspend(Routine::Handle h) {
    RoutineState& state = RoutineRunner::StateOf(h);
    state.mRunner->Park(state, h, RoutineWait::PREDICATE);
    // The predicate lives in the shared state, where Due can test it without resuming the
    // coroutine.
    state.mPredicate = std::move(predicate);
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    RoutineState& state = RoutineRunner::StateOf(h);
    state.mRunner->Park(state, h, RoutineWait::PREDICATE);
    // A const awaitable must keep its predicate, so this overload copies it.
    state.mPredicate = predicate;
}

} // namespace engine
