list(APPEND ORBIT_UI_SOURCES
    ui/Background.cpp
    ui/BoardGeometry.cpp
    ui/Element.cpp
    ui/OrbitGrid.cpp
    ui/OrbitUIElement.cpp
    ui/Resolution.cpp
    ui/SmoothHorizontalLayout.cpp
    ui/TextResources.cpp
    ui/UIBuildFactory.cpp
    ui/UIHelper.cpp
    ui/UIPlacer.cpp
    ui/UIRadialLayout.cpp
    ui/UIUtils.cpp
)
