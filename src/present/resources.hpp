// The built-in resource pictures: horse and jockey sprites with their masks, the hood and
// noseband template, the turf strip, the gate, the course map and the tutorial's mouse.
#pragma once

#include "present/window.hpp"

namespace zarvo::present {

// Fills the window's picture holders from the pictures compiled into the program.
void LoadResourcePictures(Window& window);

}  // namespace zarvo::present
