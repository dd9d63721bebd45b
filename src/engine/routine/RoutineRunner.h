#pragma once

#include "engine/Lifetime.h"
#include "engine/routine/Routine.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Names one started routine. Zero is never used, so a default handle refers to nothing.
struct RoutineHandle {
    uint64_t id = 0;
    bool Valid() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

/// Where a routine is parked between resumptions.
enum class RoutineWait {
    NONE = 0,
    NEXT_FRAME,
    END_OF_FRAME,
    SECONDS_REALTIME,
    SECONDS_GAME,
    PREDICATE
};

/// Book-keeping of one started routine, shared by every nested routine it awaits.
struct RoutineState {
    class RoutineRunner* mRunner = nullptr;
    uint64_t mId = 0;
    Routine::Handle mRoot;
    std::coroutine_handle<> mLeaf;
    LifetimeWatch mHost;
    const void* mHostKey = nullptr;
    std::string mName;
    RoutineWait mWait = RoutineWait::NONE;
    uint64_t mSuspendOrder = 0;
    int mSuspendFrame = 0;
    double mWaitUntilTime = 0.0;
    WaitPredicate mPredicate;
    bool mRunning = false;
    bool mStopRequested = false;
};

/// Runs routines for their hosts and resumes them in the frame driver's phases.
///
/// Frame order, each frame (the driver in engine/app calls the two phases at these points):
///   1. advance the clocks            5. update components (Start before the first Update)
///   2. read platform input           6. ResumeAfterUpdate(): next-frame, seconds, predicate
///   3. run the fixed steps due          and tween waiters
///   4. dispatch pointer events       7. advance tweens and particles
///                                    8. render
///                                    9. ResumeEndOfFrame(): end-of-frame waiters
///                                   10. destroy what was marked for destruction
/// Within a phase, routines resume in the order in which they suspended; a routine that suspends
/// again during a phase waits for the next one. A routine whose host has died is dropped before
/// it would resume.
class RoutineRunner {
public:
    RoutineRunner() = default;
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;
    ~RoutineRunner();

    /// The engine's runner; components start their routines here.
    static RoutineRunner& Default();

    /// Starts the routine at once: it runs until its first wait before Start returns. The host
    /// watch ends it when the host dies (an empty watch never does); the host key groups routines
    /// for StopAll(hostKey) and Stop(hostKey, name). Returns an invalid handle when the routine
    /// is empty or ran to completion without waiting.
    RoutineHandle Start(Routine routine, LifetimeWatch host = {}, const void* hostKey = nullptr,
                        std::string name = {});

    /// Stopping destroys the routine's frames (and those of the routines it awaits); a routine
    /// stopped while it runs ends at its next wait.
    void Stop(RoutineHandle handle);
    /// Stops every routine of that host started under that name.
    void Stop(const void* hostKey, std::string_view name);
    void StopAll(const void* hostKey);
    void StopAll();

    bool IsRunning(RoutineHandle handle) const;
    /// co_await runner.WaitFor(handle): resumes once that routine has ended (or at once).
    WaitUntil WaitFor(RoutineHandle handle) {
        return WaitUntil{[this, handle] { return !IsRunning(handle); }};
    }
    std::size_t Count() const;
    std::size_t CountOnHost(const void* hostKey) const;
    /// Routines started since the runner was made.
    uint64_t Started() const { return mNextId - 1; }

    void ResumeAfterUpdate();
    void ResumeEndOfFrame();
    /// Real seconds from the start of this frame until the first routine waiting for seconds
    /// is due (0 when one is due now); a negative value when none waits for seconds.
    double SecondsUntilTimedWait() const;

private:
    friend struct NextFrame;
    friend struct EndOfFrame;
    friend struct WaitSecondsRealtime;
    friend struct WaitSeconds;
    friend struct WaitUntil;

    static RoutineState& StateOf(Routine::Handle h);
    void Park(RoutineState& state, std::coroutine_handle<> leaf, RoutineWait wait);
    void ResumePhase(bool endOfFrame);
    bool Due(const RoutineState& state, bool endOfFrame, uint64_t phaseStart) const;
    /// Resumes the innermost frame; ends the routine when it finished, threw or was stopped.
    void Resume(uint64_t id);
    void Finish(uint64_t id);

    using RoutineMap = std::map<uint64_t, std::unique_ptr<RoutineState>>;
    RoutineMap mRoutines;
    std::vector<RoutineMap::node_type> mSpareNodes;
    std::vector<std::pair<uint64_t, uint64_t>> mPhaseOrder;
    std::vector<uint64_t> mPhaseDead;
    int mPhaseDepth = 0;
    uint64_t mNextId = 1;
    uint64_t mNextSuspendOrder = 1;
};

} // namespace engine
