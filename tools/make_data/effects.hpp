// The four sound effects, synthesised: the start, the galloping field, the crowd, the leaving chime.
#pragma once

#include <vector>

namespace zarvo::make_data {

// Mono samples at kSampleRate, in [-1, 1].
std::vector<float> SynthesizeStart();  // the gates clang open under the ringing bell
std::vector<float>
SynthesizeHoofBeats();  // one seamless loop of the field at the gallop, the nearest horse clearest
std::vector<float> SynthesizeCrowd();  // one seamless loop of a roaring crowd
std::vector<float> SynthesizeChime();  // two soft notes, falling

inline constexpr float kStartSeconds = 1.2f;
inline constexpr float kHoofLoopSeconds = 8.0f;
// A gallop stride: the sprites' four gallop poses, one a race tick.
inline constexpr float kStrideSeconds = 0.4f;
inline constexpr float kCrowdLoopSeconds = 16.0f;
inline constexpr float kChimeSeconds = 0.9f;

}  // namespace zarvo::make_data
