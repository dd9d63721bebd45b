#pragma once

#include "ui/Element.h"

#include <string>
#include <string_view>
#include <vector>

namespace OrbitUI {

/// Produces the list of elements the UI is laid out from: the scene's built-in layout, or a
/// layout file of the layout folder chosen to fit the screen.
///
/// A layout file is a text resource: a header line "<W>_<H>_<D>:" (the reduced aspect ratio and
/// the diagonal in inches of the screens it was made for; the text before the colon is also its
/// resource name), then one line per element: id, minX, minY, maxX, maxY (percent of the screen,
/// y from the bottom), then rows and cols when position 5 is an integer, otherwise the artwork
/// path.
class UIPlacer {
public:
    explicit UIPlacer(std::string uiFilePath, std::vector<Element> builtIn = {});
    ~UIPlacer();
    UIPlacer(const UIPlacer&) = delete;
    UIPlacer& operator=(const UIPlacer&) = delete;

    /// The last one made (nullptr once it is gone).
    static UIPlacer* Instance;
    static inline std::string filename;

    /// From the layout folder when load_from_file, otherwise the built-in layout; kept in
    /// ElementList.
    std::vector<Element> SetupUI();

    static std::vector<Element> LoadFromFileDir(std::string_view dir);
    /// The resource named by fileName up to its first "."; an empty list (and a log line) when
    /// there is none.
    static std::vector<Element> LoadUIFile(std::string_view fileName);
    /// Every line after the header becomes one element, in order. A number that cannot be read
    /// leaves the element without geometry, so it is listed but never placed.
    static std::vector<Element> ConvertToElementList(std::string_view text);
    /// The name of the folder's layout file closest to this screen: nearest aspect ratio first,
    /// then nearest diagonal; "" when there is none. Files whose header does not read are logged
    /// and left out.
    static std::string GetClosestUIFile(std::string_view folderName);
    /// width / height rounded to two decimals, halves to even.
    static float GetAspectRatio(double width, double height);

    bool load_from_file = false;
    std::string dataFileFolder;
    /// The layout the scene brings, used when no file is read.
    std::vector<Element> builtInLayout;
    std::vector<Element> ElementList;
};

} // namespace OrbitUI
