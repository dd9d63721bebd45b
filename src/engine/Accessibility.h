#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace engine {

struct Sprite;

/// The player's comfort switches, read wherever they change what is drawn: reduced motion (no
/// shaking of the screen's parts, half the particles, flights that go straight without swinging
/// out or overshooting, no spinning rays; every duration stays as it is, so nothing that waits on
/// an animation waits differently) and the colour aid (sprites that have a
/// variant with a high-contrast mark, registered as their name + "_aid", are drawn with it).
class Accessibility {
public:
    static bool ReduceMotion() { return sReduceMotion; }
    static void SetReduceMotion(bool on) { sReduceMotion = on; }
    static bool ColourAid() { return sColourAid; }
    static void SetColourAid(bool on) { sColourAid = on; }

    /// How many of `count` particles to emit.
    static int Particles(int count) { return sReduceMotion ? (count + 1) / 2 : count; }
    /// The sprite to draw for `sprite`: its marked variant while the colour aid is on (when it
    /// has one), the plain one otherwise. Either kind may be passed.
    static std::shared_ptr<Sprite> Shown(const std::shared_ptr<Sprite>& sprite);

private:
    struct Pair {
        const Sprite* plain;
        std::shared_ptr<Sprite> plainSprite;
        std::shared_ptr<Sprite> aided;
    };
    /// Found once per sprite, so that drawing a piece looks nothing up by name.
    static const Pair* Find(const std::shared_ptr<Sprite>& sprite);

    static inline bool sReduceMotion = false;
    static inline bool sColourAid = false;
    static inline std::vector<Pair> sPairs;
};

} // namespace engine
