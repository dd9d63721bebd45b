list(APPEND ORBIT_PLATFORM_SOURCES
    platform/AdService.cpp
)
