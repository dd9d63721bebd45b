# Benchmark sources of the model, relative to bench/.
list(APPEND ORBIT_BENCH_SOURCES
    model/AllocationCounter.cpp
    model/NaiveBoard.cpp
    model/MeshTurn.cpp
    model/Measured.cpp
    model/MatchingBench.cpp
    model/MatchUtilBench.cpp
)
# The board manager's turns, once the board manager is part of the model library.
get_target_property(orbit_model_sources orbit_model SOURCES)
if("board/BoardManager.cpp" IN_LIST orbit_model_sources)
    list(APPEND ORBIT_BENCH_SOURCES model/BoardManagerBench.cpp model/GameCoreBench.cpp)
endif()
