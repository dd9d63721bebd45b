/*
 * Publishes the last awakened host, and withdraws it on destruction unless another took over.
 */
#include "stage/GameHost.h"

GameHost::~GameHost() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

void GameHost::Awake() {
    Instance = this;
}
