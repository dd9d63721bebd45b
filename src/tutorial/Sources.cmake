list(APPEND ORBIT_TUTORIAL_SOURCES
    tutorial/CutSceneManager.cpp
    tutorial/OrbitBoardTutorial.cpp
    tutorial/TutorialSystem.cpp
)
