list(APPEND ORBIT_ENGINE_SOURCES
    engine/tween/CorePool.cpp
    engine/tween/Ease.cpp
    engine/tween/EffectTweens.cpp
    engine/tween/SequenceCore.cpp
    engine/tween/TweenCore.cpp
    engine/tween/TweenManager.cpp
    engine/tween/TweenPath.cpp
    engine/tween/TransformTweens.cpp
)
