// The two pieces of music, composed here as note tables and written as Standard MIDI Files.
#pragma once

#include <cstdint>
#include <vector>

namespace zarvo::make_data {

// The title and menu theme: a bright racing fanfare and galop in D major, 48 bars at 138 beats a
// minute (about 83 s); its last bar is the dominant that leads back into the opening fanfare.
inline constexpr int kTitleTempo = 138;
inline constexpr int kTitleBars = 48;
std::vector<std::uint8_t> ComposeTitleTheme();

// The epilogue: a slow, warm theme in F major, 36 bars at 72 beats a minute (2 minutes), ending
// on the tonic with the piano alone, as it began.
inline constexpr int kEpilogueTempo = 72;
inline constexpr int kEpilogueBars = 36;
std::vector<std::uint8_t> ComposeEpilogueTheme();

}  // namespace zarvo::make_data
