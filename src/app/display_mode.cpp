/*
 * Scans the list once and matches width, height and colour depth exactly; no nearest size is
 * tried.
 */
#include "app/display_mode.hpp"

namespace zarvo {

DisplaySearch SearchDisplayModes(const std::vector<platform::DisplayMode>& modes, const platform::ScreenInfo& current) {
    DisplaySearch search;
    // Later matches overwrite earlier ones: the last mode in enumeration order wins.
    for (std::size_t i = 0; i < modes.size(); ++i) {
        const platform::DisplayMode& mode = modes[i];
        if (mode.bitsPerPixel == current.bitsPerPixel && mode.width == 640 && mode.height == 480) {
            search.target = static_cast<int>(i);
        }
        // Not an else: at 640 x 480 already, one entry becomes both target and saved.
        if (mode.bitsPerPixel == current.bitsPerPixel && mode.width == current.width &&
            mode.height == current.height) {
            search.saved = mode;
            // The position in modes replaces the copied index.
            search.saved.index = static_cast<int>(i);
        }
    }
    return search;
}

}  // namespace zarvo
