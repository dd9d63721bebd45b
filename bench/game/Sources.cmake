# Benchmark sources of the game layer, relative to bench/.
if(TARGET orbit_game)
    list(APPEND ORBIT_BENCH_SOURCES game/CloudTextBench.cpp game/LayoutBench.cpp
        game/ControlBench.cpp game/PresentationBench.cpp game/ProgressBench.cpp)
endif()
if(TARGET orbit_content)
    list(APPEND ORBIT_BENCH_SOURCES game/BenchGame.cpp game/GameFrameBench.cpp
        game/PlaybackAllocBench.cpp)
endif()
