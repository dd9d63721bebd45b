set(ORBIT_ENGINE_BASE_SOURCES
    engine/Random.cpp
    engine/DebugLog.cpp
    engine/Screen.cpp
)
# Each engine folder appends to ORBIT_ENGINE_SOURCES in its own list.
set(ORBIT_ENGINE_SOURCES)
foreach(part scene ui routine tween fx audio prefs render headless sdl)
    if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/${part}/Sources.cmake)
        include(${CMAKE_CURRENT_LIST_DIR}/${part}/Sources.cmake)
    endif()
endforeach()
