set(ORBIT_MODEL_TEST_SOURCES
    model/RandomTest.cpp
    model/LoggerTest.cpp
    model/StateAndManagerTest.cpp
    model/GameManagerTest.cpp
    model/ControlManagersTest.cpp
)
list(TRANSFORM ORBIT_MODEL_TEST_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/../)
