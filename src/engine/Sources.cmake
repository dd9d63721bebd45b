# orbit_engine_base: what the model may use (random generator, debug log, screen, routines).
set(ORBIT_ENGINE_BASE_SOURCES
    engine/Random.cpp
    engine/DebugLog.cpp
    engine/Screen.cpp
)
foreach(part routine time)
    if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/${part}/Sources.cmake)
        include(${CMAKE_CURRENT_LIST_DIR}/${part}/Sources.cmake)
    endif()
endforeach()
# The other engine folders append to ORBIT_ENGINE_SOURCES in their own lists.
set(ORBIT_ENGINE_SOURCES)
foreach(part scene input ui tween timeline fx audio prefs render headless sdl app)
    if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/${part}/Sources.cmake)
        include(${CMAKE_CURRENT_LIST_DIR}/${part}/Sources.cmake)
    endif()
endforeach()
