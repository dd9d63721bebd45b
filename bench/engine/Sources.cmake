# Benchmark sources of the engine, relative to bench/.
list(APPEND ORBIT_BENCH_SOURCES
    engine/MotionBench.cpp
    engine/TweenAllocBench.cpp
    engine/PreferenceStoreBench.cpp
    engine/SceneBench.cpp
    engine/ParticleBench.cpp
    engine/FrameBench.cpp
    engine/UIBench.cpp
    engine/OffscreenMemoryBench.cpp
)
