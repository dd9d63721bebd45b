#include "content/ArtPainters.h"

#include "engine/render/Painter.h"

#include <array>

using namespace engine;

namespace content::Art::Draw {

/// A white gloved hand pointing up; the tip of the finger is at the top, a quarter in from the
/// left, where the guide's pivot sits.
Bitmap Finger() {
    Bitmap image(128, 160);
    Painter p(image);
    const Paint outline = Paint::Solid(Color::FromBytes(40, 30, 90));
    const Paint glove =
        Paint::Linear(0, 0, Color::White(), 0, 160, Color::FromBytes(210, 215, 240));
    // Outline first, then the glove a little smaller over it.
    p.FillRoundedRect(20, 2, 36, 100, 18, outline);
    p.FillRoundedRect(14, 62, 104, 92, 30, outline);
    p.FillRoundedRect(25, 7, 26, 94, 13, glove);
    p.FillRoundedRect(19, 67, 94, 82, 26, glove);
    for (const float x : {56.0f, 76.0f, 96.0f}) {
        p.StrokeLine(x, 74, x, 98, 3, outline);
    }
    return image;
}

/// A soft ring that pulses where the player should tap.
Bitmap TapRing() {
    Bitmap image(128, 128);
    Painter p(image);
    p.FillCircle(64, 64, 62,
                 Paint::Radial(64, 64, 62, Color::FromBytes(255, 240, 160, 0),
                               Color::FromBytes(255, 240, 160, 150)));
    p.StrokeRing(64, 64, 52, 7, Paint::Solid(Color::FromBytes(255, 235, 140)));
    p.FillCircle(64, 64, 18, Paint::Solid(Color::FromBytes(255, 250, 210, 220)));
    return image;
}

/// The garden's keeper in her space helmet, who tells the story.
Bitmap Keeper() {
    Bitmap image(256, 256);
    Painter p(image);
    // The helmet sits low enough to leave room for the sprout on top.
    const float m = 128;
    const float c = 140;
    // Helmet glass and rim.
    p.FillCircle(m, c, 112, Paint::Solid(Color::FromBytes(190, 205, 255)));
    p.FillCircle(m, c, 101,
                 Paint::Radial(m - 30, c - 40, 150, Color::FromBytes(80, 110, 200),
                               Color::FromBytes(20, 24, 70)));
    // Hair behind the face, then the face and cheeks.
    p.FillEllipse(m, c - 30, 66, 42, Paint::Solid(Color::FromBytes(120, 60, 40)));
    p.FillCircle(m - 56, c - 4, 19, Paint::Solid(Color::FromBytes(120, 60, 40)));
    p.FillCircle(m + 56, c - 4, 19, Paint::Solid(Color::FromBytes(120, 60, 40)));
    p.FillEllipse(m, c + 18, 56, 60, Paint::Solid(Color::FromBytes(255, 214, 176)));
    p.FillEllipse(m, c - 36, 52, 20, Paint::Solid(Color::FromBytes(120, 60, 40)));
    Eye(p, m - 22, c + 8, 12, Color::FromBytes(60, 170, 110));
    Eye(p, m + 22, c + 8, 12, Color::FromBytes(60, 170, 110));
    p.FillCircle(m - 36, c + 34, 9, Paint::Solid(Color::FromBytes(255, 150, 150, 160)));
    p.FillCircle(m + 36, c + 34, 9, Paint::Solid(Color::FromBytes(255, 150, 150, 160)));
    // A smile.
    const std::array<DrawPoint, 5> smile = {DrawPoint(m - 20, c + 40), DrawPoint(m - 10, c + 50),
                                            DrawPoint(m, c + 53), DrawPoint(m + 10, c + 50),
                                            DrawPoint(m + 20, c + 40)};
    p.StrokePolygon(smile, 4, Paint::Solid(Color::FromBytes(150, 60, 60)));
    // A sprout growing from the top of the helmet.
    p.StrokeLine(m, c - 112, m, c - 132, 5, Paint::Solid(Color::FromBytes(60, 180, 80)));
    p.FillEllipse(m + 13, c - 130, 13, 7, Paint::Solid(Color::FromBytes(90, 220, 100)));
    p.FillEllipse(m - 12, c - 124, 11, 6, Paint::Solid(Color::FromBytes(90, 220, 100)));
    // Glint on the glass, clear of the face.
    p.FillEllipse(m + 62, c - 58, 16, 9, Paint::Solid(Color::White().WithAlpha(0.35f)));
    return image;
}

} // namespace content::Art::Draw
