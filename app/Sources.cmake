# orbit-garden: a thin main over the program library, which tests link as well.
find_package(CLI11 REQUIRED)

add_library(orbit_app STATIC
    AppOptions.cpp
    DesktopFiles.cpp
    GardenProgram.cpp
    SaveDirectory.cpp
    ServicesSetup.cpp
    ShowScreen.cpp
    StoreNotice.cpp)
target_include_directories(orbit_app PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(orbit_app PUBLIC orbit_content CLI11::CLI11 orbit_options)
target_compile_definitions(orbit_app PRIVATE ORBIT_GARDEN_VERSION="${PROJECT_VERSION}"
    ORBIT_APP_ID="${ORBIT_APP_ID}")

add_executable(orbit-garden main.cpp)
target_link_libraries(orbit-garden PRIVATE orbit_app orbit_options)

if(ORBIT_BUILD_TESTS)
    # The app's tests sit with the others in tests/app; they are defined here because the
    # program's targets are only known from this directory on.
    find_package(GTest REQUIRED)
    include(GoogleTest)
    enable_testing()
    include(${PROJECT_SOURCE_DIR}/tests/app/Sources.cmake)
    list(TRANSFORM ORBIT_APP_TEST_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/tests/)
    add_executable(orbit_app_tests ${ORBIT_APP_TEST_SOURCES})
    target_link_libraries(orbit_app_tests PRIVATE orbit_app GTest::gtest GTest::gtest_main
        orbit_options)
    target_compile_definitions(orbit_app_tests PRIVATE
        ORBIT_GARDEN_PROGRAM="$<TARGET_FILE:orbit-garden>")
    add_dependencies(orbit_app_tests orbit-garden)
    gtest_discover_tests(orbit_app_tests DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;ORBIT_QUIET_LOG=1;ORBIT_VERBOSE=1")
    # 200 kills of the auto-playing game take minutes: on request only (ctest -L crash).
    option(ORBIT_CRASH_TEST "Add the kill-at-random crash-safety test (label crash)" OFF)
    if(ORBIT_CRASH_TEST)
        add_test(NAME crash_safety COMMAND orbit_app_tests --gtest_filter=CrashSafetyTest.*)
        set_tests_properties(crash_safety PROPERTIES LABELS crash TIMEOUT 1800
            ENVIRONMENT "ORBIT_CRASH_KILLS=200;SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
    endif()
endif()
