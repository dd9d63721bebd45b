# orbit-garden: a thin main over the program library, which tests link as well.
find_package(CLI11 REQUIRED)

add_library(orbit_app STATIC
    AppOptions.cpp
    GardenProgram.cpp
    preview/PreviewArt.cpp
    preview/PreviewBoard.cpp
    preview/PreviewGame.cpp
    preview/PreviewPiece.cpp
    preview/PreviewScene.cpp)
target_include_directories(orbit_app PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(orbit_app PUBLIC orbit_model orbit_engine CLI11::CLI11 orbit_options)

add_executable(orbit-garden main.cpp)
target_link_libraries(orbit-garden PRIVATE orbit_app orbit_options)
