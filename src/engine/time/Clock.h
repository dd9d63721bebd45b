#pragma once

#include <chrono>

namespace engine {

/// Where the engine reads the time from: seconds on a monotonic scale with an arbitrary origin.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;
};

/// The wall clock of a real run (steady, so a changed system time never jumps the game).
class RealClock : public Clock {
public:
    double Now() const override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};

/// A clock that only moves when told to: the headless backend and tests drive it.
class ManualClock : public Clock {
public:
    explicit ManualClock(double start = 0.0) : mNow(start) {}
    double Now() const override { return mNow; }
    void Advance(double seconds) {
        if (seconds > 0.0)
            mNow += seconds;
    }
    void Set(double now) { mNow = now; }

private:
    double mNow;
};

} // namespace engine
