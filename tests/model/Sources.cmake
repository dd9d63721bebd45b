set(ORBIT_MODEL_TEST_SOURCES
    model/RandomTest.cpp
    model/LoggerTest.cpp
    model/StateAndManagerTest.cpp
    model/GameManagerTest.cpp
    model/ControlManagersTest.cpp
    model/AnimationQueueTest.cpp
    model/BoardDataUtilsTest.cpp
    model/MatchingMeshTest.cpp
    model/MatchingPatternRecognitionTest.cpp
    model/MatchUtilTest.cpp
    model/BoardMechanicTest.cpp
    model/BoardTurnTest.cpp
    model/BoardCageTest.cpp
    model/BoardSelectionTest.cpp
    model/BoardPropertyTest.cpp
    model/BoardPacketReuseTest.cpp
)
# The orbit-board script interpreter, when the tools are built.
if(ORBIT_BUILD_TOOLS)
    list(APPEND ORBIT_MODEL_TEST_SOURCES model/BoardScriptTest.cpp)
endif()
list(TRANSFORM ORBIT_MODEL_TEST_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/../)
