/*
 * Pairs a fixed list of file names with a dispatcher that turns one name into finished bytes:
 * pictures go through the BMP encoder, sound effects through the wave encoder, and music arrives
 * already encoded. A name added to the list needs a matching branch in the dispatcher, or asking
 * for it throws.
 */
#include "data_files.hpp"

#include <cstdio>
#include <stdexcept>

#include "backgrounds.hpp"
#include "badge.hpp"
#include "bmp_writer.hpp"
#include "effects.hpp"
#include "music.hpp"
#include "wave_writer.hpp"

namespace zarvo::make_data {

std::vector<std::string> DataFileNames() {
    std::vector<std::string> names{"Sys_00.dat"};
    for (int i = 0; i < kBackgroundCount; ++i) {
        char name[24];  // room for any int: the optimiser checks
        // Two-digit padding gives the nine-character form that MakeDataFile parses, so 7 becomes
        // "Bg_07.dat".
        std::snprintf(name, sizeof name, "Bg_%02d.dat", i);
        names.emplace_back(name);
    }
    for (const char* name :
         {"Bgm_00.dat", "Bgm_01.dat", "Snd_00.dat", "Snd_01.dat", "Snd_02.dat", "Snd_99.dat"}) {
        names.emplace_back(name);
    }
    return names;
}

std::vector<std::uint8_t> MakeDataFile(const std::string& name) {
    if (name == "Sys_00.dat") return EncodeBmp24(PaintBusyBadge());
    if (name.size() == 9 && name.starts_with("Bg_") && name.ends_with(".dat")) {
        const int index = (name[3] - '0') * 10 + (name[4] - '0');
        // An index out of range falls through to the throw below.
        if (index >= 0 && index < kBackgroundCount) return EncodeBmp24(PaintBackground(index));
    }
    if (name == "Bgm_00.dat") return ComposeTitleTheme();
    if (name == "Bgm_01.dat") return ComposeEpilogueTheme();
    if (name == "Snd_00.dat") return EncodeWave16(SynthesizeStart());
    if (name == "Snd_01.dat") return EncodeWave16(SynthesizeHoofBeats());
    if (name == "Snd_02.dat") return EncodeWave16(SynthesizeCrowd());
    if (name == "Snd_99.dat") return EncodeWave16(SynthesizeChime());
    throw std::invalid_argument("no such data file: " + name);
}

}  // namespace zarvo::make_data
