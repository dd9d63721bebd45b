orbit_add_fuzzer(fuzz-board_text BoardTextFuzz.cpp orbit_model)
