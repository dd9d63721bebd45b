set(ORBIT_MATCHING_SOURCES
    matching/MatchingMesh.cpp
    matching/MatchingPatternRecognition.cpp
    matching/MatchUtil.cpp
)
