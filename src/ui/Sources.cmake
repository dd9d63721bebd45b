list(APPEND ORBIT_UI_SOURCES
    ui/Background.cpp
    ui/BoardGeometry.cpp
    ui/Element.cpp
    ui/OrbitButton.cpp
    ui/OrbitGrid.cpp
    ui/OrbitImage.cpp
    ui/OrbitUIElement.cpp
    ui/OrbitWindow.cpp
    ui/Resolution.cpp
    ui/SmoothHorizontalLayout.cpp
    ui/TextResources.cpp
    ui/UIBuildFactory.cpp
    ui/UIHelper.cpp
    ui/UIPlacer.cpp
    ui/UIRadialLayout.cpp
    ui/UIUtils.cpp
)
