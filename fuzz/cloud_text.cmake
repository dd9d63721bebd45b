if(TARGET orbit_game)
    orbit_add_fuzzer(fuzz-cloud_text CloudTextFuzz.cpp orbit_game)
endif()
