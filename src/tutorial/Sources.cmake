list(APPEND ORBIT_TUTORIAL_SOURCES
    tutorial/CutSceneManager.cpp
    tutorial/TutorialSystem.cpp
)
