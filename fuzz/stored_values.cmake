if(TARGET orbit_content)
    orbit_add_fuzzer(fuzz-stored_values StoredValuesFuzz.cpp orbit_content)
endif()
