#include "content/SceneAudio.h"

#include "shell/DebugSettingsManager.h"

namespace content {

void SceneAudio::Start() {
    if (DebugSettingsManager::Current().SOUND && music.Clip()) {
        music.Play();
    }
}

} // namespace content
