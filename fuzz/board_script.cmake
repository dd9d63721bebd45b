if(TARGET orbit_board_script)
    orbit_add_fuzzer(fuzz-board_script BoardScriptFuzz.cpp orbit_board_script)
endif()
