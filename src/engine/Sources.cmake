# orbit_engine_base: what the model may use (random generator, debug log, screen, routines).
set(ORBIT_ENGINE_BASE_SOURCES
    engine/Random.cpp
    engine/DebugLog.cpp
    engine/Screen.cpp
)
foreach(part routine time)
    include(${CMAKE_CURRENT_LIST_DIR}/${part}/Sources.cmake)
endforeach()
# The other engine folders append to ORBIT_ENGINE_SOURCES in their own lists.
set(ORBIT_ENGINE_SOURCES engine/Accessibility.cpp)
foreach(part scene input ui tween timeline fx audio prefs render headless sdl app)
    include(${CMAKE_CURRENT_LIST_DIR}/${part}/Sources.cmake)
endforeach()
