# Benchmark sources of the model, relative to bench/.
list(APPEND ORBIT_BENCH_SOURCES
)
