/*
 * Fills the window's resource pictures by drawing them in code, handing each painter the surfaces
 * it paints.
 */
#include "present/resources.hpp"

#include "present/art/art.hpp"

namespace zarvo::present {

void LoadResourcePictures(Window& window) {
    art::PaintHorses(window.picUMA.picture, window.picUMAM.picture);
    art::PaintJockeys(window.picKISYU.picture, window.picKISYUM.picture);
    art::PaintGearTemplate(window.picBASOU.picture);
    art::PaintTurfStrip(window.picBACK.picture);
    art::PaintGate(window.picGATE.picture);
    art::PaintCourseMap(window.picMAP.picture);
    // Takes no separate mask surface: the mask is painted into the right half of this same
    // picture, starting at x = kMouseWidth.
    art::PaintMouse(window.picMOUSE.picture);
}

}  // namespace zarvo::present
