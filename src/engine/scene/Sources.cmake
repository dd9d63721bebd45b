list(APPEND ORBIT_ENGINE_SOURCES
    engine/scene/Camera.cpp
    engine/scene/Canvas.cpp
    engine/scene/CanvasScaler.cpp
    engine/scene/Component.cpp
    engine/scene/Layers.cpp
    engine/scene/RectTransform.cpp
    engine/scene/Scene.cpp
    engine/scene/SceneObject.cpp
    engine/scene/Transform.cpp
)
