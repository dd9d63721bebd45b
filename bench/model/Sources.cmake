# Benchmark sources of the model, relative to bench/.
list(APPEND ORBIT_BENCH_SOURCES
    model/AllocationCounter.cpp
    model/NaiveBoard.cpp
    model/MeshTurn.cpp
    model/Measured.cpp
    model/MatchingBench.cpp
)
