if(TARGET orbit_play)
    orbit_add_fuzzer(fuzz-replay_file ReplayFileFuzz.cpp orbit_play)
endif()
