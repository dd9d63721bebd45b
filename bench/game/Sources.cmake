# Benchmark sources of the game layer, relative to bench/.
list(APPEND ORBIT_BENCH_SOURCES game/CloudTextBench.cpp game/CloudWriteBench.cpp
    game/LayoutBench.cpp game/ControlBench.cpp game/PresentationBench.cpp game/ProgressBench.cpp
    game/BenchGame.cpp game/GameFrameBench.cpp game/PlaybackAllocBench.cpp
    game/StarsBench.cpp)
