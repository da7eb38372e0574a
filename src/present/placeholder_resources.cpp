// Placeholder until the resource art lands; the art files replace this one.
#include "present/resources.hpp"

namespace zarvo::present {

void LoadResourcePictures(Window& window) {
    window.picUMA.picture.Reset(252, 128);
    window.picUMAM.picture.Reset(42, 128, kWhite);
    window.picKISYU.picture.Reset(23, 228);
    window.picKISYUM.picture.Reset(23, 228, kWhite);
    window.picBASOU.picture.Reset(16, 22, kWhite);
    window.picBACK.picture.Reset(489, 200);
    window.picGATE.picture.Reset(88, 200);
    window.picMAP.picture.Reset(320, 80);
    window.picMOUSE.picture.Reset(150, 101);
}

}  // namespace zarvo::present
