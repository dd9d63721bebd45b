list(APPEND ORBIT_PRESENTATION_SOURCES
    presentation/AnimUtils.cpp
    presentation/Board.cpp
    presentation/BoosterContainer.cpp
    presentation/FollowTarget.cpp
    presentation/GameEffects.cpp
    presentation/Goal.cpp
    presentation/GoalEffects.cpp
    presentation/GoalsContainer.cpp
    presentation/OrbitParticleSystem.cpp
    presentation/OrbitParticleSystemPool.cpp
    presentation/OrbitPool.cpp
    presentation/Piece.cpp
    presentation/PiecePool.cpp
    presentation/SmoothResizeUtil.cpp
    presentation/VisualBoardEffects.cpp
    presentation/VisualBoardManager.cpp
)
