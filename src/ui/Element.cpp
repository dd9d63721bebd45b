/*
 * Holds one layout entry, passes its active flag on to a linked scene object, and writes the entry
 * back as a comma-separated line.
 */
#include "ui/Element.h"

#include "engine/scene/SceneObject.h"
#include "ui/NumberText.h"

namespace OrbitUI {

Element::Element(engine::SceneObject* go) : gameObject(go) {}

Element::Element(std::string id_, float minxPercent, float minyPercent, float maxxPercent,
                 float maxyPercent, std::string spritePath, int cellCountX, int cellCountY)
    : id(std::move(id_)), minX(minxPercent), minY(minyPercent), maxX(maxxPercent),
      maxY(maxyPercent), assetPath(std::move(spritePath)), rows(cellCountX), cols(cellCountY) {}

void Element::setActive(bool active) {
    isActive = active;
    if (gameObject) {
        gameObject->SetActive(active);
    }
}

std::string Element::ToString() const {
    if (minX <= 0 && rows < 0) {
        return id + "\n";
    }
    // Box 10, 20, 30, 40.5 with id "a" and path "p.png" gives "a,10,20,30,40.5,p.png"; with 7 rows
    // and 5 columns it gives "a,10,20,30,40.5,7,5,p.png".
    std::string line = id + "," + NumberText(minX) + "," + NumberText(minY) + "," +
                       NumberText(maxX) + "," + NumberText(maxY) + ",";
    if (rows >= 0) {
        line += std::to_string(rows) + "," + std::to_string(cols) + ",";
    }
    return line + assetPath + "\n";
}

} // namespace OrbitUI
