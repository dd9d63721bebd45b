if(TARGET orbit_engine)
    orbit_add_fuzzer(fuzz-store_file StoreFileFuzz.cpp orbit_engine)
endif()
