if(TARGET orbit_game)
    orbit_add_fuzzer(fuzz-layout_file LayoutFileFuzz.cpp orbit_game)
endif()
