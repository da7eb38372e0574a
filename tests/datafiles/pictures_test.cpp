// The busy badge and the 26 backgrounds: ordinary 24-bit bitmaps the game's own reader decodes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "backgrounds.hpp"
#include "badge.hpp"
#include "bmp_writer.hpp"
#include "built_files.hpp"
#include "data_files.hpp"
#include "platform/bmp.hpp"

namespace zarvo::test {
namespace {

// The number is padded to two digits, so 7 gives "Bg_07.dat". A two-digit name takes 10 bytes with
// its terminator, well inside the buffer.
std::string BackgroundName(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "Bg_%02d.dat", i);
    return name;
}

// The weights add up to 100, so the result stays within 0 to 255: white gives 25500 / 100 = 255.
// The division truncates, and the top byte of the pixel is ignored.
int Luma(std::uint32_t p) {
    return (30 * ((p >> 16) & 255) + 59 * ((p >> 8) & 255) + 11 * (p & 255)) / 100;
}

TEST(BusyBadge, DecodesSmallEnoughToSitInsideTheWindowCorner) {
    const auto bytes = ReadBuiltFile("Sys_00.dat");
    const auto picture = platform::DecodeBmp(bytes);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(Le16(bytes, 28), 24);  // bits per pixel
    EXPECT_LE(picture->width, 170);
    EXPECT_LE(picture->height, 28);
    // The size limits above already imply both sums: 465 + 170 = 635 and 450 + 28 = 478. Moving
    // the corner or raising a limit means checking the two together.
    EXPECT_LE(465 + picture->width, 640);
    EXPECT_LE(450 + picture->height, 480);
    // It must say something: light lettering on a dark plate.
    const auto bright =
        std::count_if(picture->pixels.begin(), picture->pixels.end(), [](auto p) { return Luma(p) > 200; });
    const auto dark =
        std::count_if(picture->pixels.begin(), picture->pixels.end(), [](auto p) { return Luma(p) < 60; });
    EXPECT_GT(bright, 200);
    EXPECT_GT(dark, static_cast<long>(picture->pixels.size()) / 2);
}

TEST(Backgrounds, EveryOneDecodesAt640By480AndAllDiffer) {
    // Holds whole pixel arrays, so only an exact copy of an earlier picture makes the insert below
    // fail.
    std::set<std::vector<std::uint32_t>> seen;
    for (int i = 0; i < make_data::kBackgroundCount; ++i) {
        SCOPED_TRACE(BackgroundName(i));
        const auto bytes = ReadBuiltFile(BackgroundName(i));
        // An assertion that stops the test, because the header reads below use fixed offsets and
        // need the bytes to be there.
        ASSERT_GE(bytes.size(), 54u);
        EXPECT_EQ(Le16(bytes, 28), 24);
        EXPECT_EQ(Le32(bytes, 30), 0u);  // uncompressed
        const auto picture = platform::DecodeBmp(bytes);
        ASSERT_TRUE(picture.has_value());
        EXPECT_EQ(picture->width, 640);
        EXPECT_EQ(picture->height, 480);
        EXPECT_TRUE(seen.insert(picture->pixels).second) << "same picture twice";
    }
    // One index past the last: the decoder must refuse whatever comes back for that name.
    EXPECT_FALSE(platform::DecodeBmp(ReadBuiltFile(BackgroundName(make_data::kBackgroundCount))).has_value());
}

// White text with a black rim and black panels must read on every scene: no scene may be mostly
// glaring white or mostly black, and each must have something to look at.
TEST(Backgrounds, StayInTheMiddleTonesBehindTheText) {
    for (int i = 0; i < make_data::kBackgroundCount; ++i) {
        SCOPED_TRACE(BackgroundName(i));
        const auto picture = platform::DecodeBmp(ReadBuiltFile(BackgroundName(i)));
        ASSERT_TRUE(picture.has_value());
        long sum = 0, glare = 0;
        // Each starts at the opposite end of the range, so the first pixel sets both.
        int lo = 255, hi = 0;
        for (std::uint32_t p : picture->pixels) {
            const int l = Luma(p);
            sum += l;
            glare += l > 240;
            lo = std::min(lo, l);
            hi = std::max(hi, l);
        }
        const long n = static_cast<long>(picture->pixels.size());
        // The mean is truncated before it is compared, so 40.9 counts as 40 and fails.
        EXPECT_GT(sum / n, 40);
        EXPECT_LT(sum / n, 200);
        EXPECT_LT(glare, n / 10);
        EXPECT_GT(hi - lo, 80);
    }
}

// The luma's standard deviation in each 16 x 16 block of rows y0..y1.
std::vector<double> BlockSpreads(const platform::Picture& picture, int y0, int y1) {
    std::vector<double> spreads;
    for (int by = y0; by + 16 <= y1; by += 16) {
        for (int bx = 0; bx + 16 <= picture.width; bx += 16) {
            double sum = 0, squares = 0;
            for (int y = by; y < by + 16; ++y)
                for (int x = bx; x < bx + 16; ++x) {
                    const double l = Luma(picture.pixels[static_cast<std::size_t>(y * picture.width + x)]);
                    sum += l;
                    squares += l * l;
                }
            const double mean = sum / 256;
            spreads.push_back(std::sqrt(std::max(0.0, squares / 256 - mean * mean)));
        }
    }
    return spreads;
}

// Below row 256 every screen puts its buttons, panels, labels and tables: the title's menu, the
// selection boxes, the race's indicators, the result table. Nothing there may compete with
// them (a rail, a horse, a fence), while above it each scene shows its subject.
TEST(Backgrounds, AreCalmWhereTheScreensPutTheirButtonsAndTables) {
    for (int i = 0; i < make_data::kBackgroundCount; ++i) {
        SCOPED_TRACE(BackgroundName(i));
        const auto picture = platform::DecodeBmp(ReadBuiltFile(BackgroundName(i)));
        ASSERT_TRUE(picture.has_value());
        const auto below = BlockSpreads(*picture, 256, 480);
        double mean = 0;
        for (double s : below) mean += s / static_cast<double>(below.size());
        EXPECT_LE(*std::max_element(below.begin(), below.end()), 16.0);
        EXPECT_LE(mean, 4.0);
        const auto above = BlockSpreads(*picture, 0, 250);
        EXPECT_GE(*std::max_element(above.begin(), above.end()), 20.0)
            << "nothing to look at above the ground";
    }
}

TEST(Backgrounds, TheGeneratorIsDeterministicAndMatchesTheBuiltFiles) {
    for (const std::string name : {"Sys_00.dat", "Bg_00.dat", "Bg_07.dat", "Bg_25.dat"}) {
        SCOPED_TRACE(name);
        // Compares every byte of a fresh run with the file on disk, so a stale build fails as
        // surely as a generator that varies.
        EXPECT_EQ(make_data::MakeDataFile(name), ReadBuiltFile(name));
    }
}

TEST(BmpWriter, PadsRowsAndStoresThemBottomUp) {
    // Six different colours with unequal channels, so a flipped row order or swapped red and blue
    // shows up in the round trip.
    make_data::Image image{3, 2, {0x112233, 0x445566, 0x778899, 0xAABBCC, 0xDDEEFF, 0x010203}};
    const auto bytes = make_data::EncodeBmp24(image);
    EXPECT_EQ(bytes.size(), 54u + 2 * 12);  // 3 pixels = 9 bytes, padded to 12
    EXPECT_EQ(Le32(bytes, 2), bytes.size());
    const auto picture = platform::DecodeBmp(bytes);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->pixels, image.pixels);
}

TEST(DataFiles, NamesEveryFileTheGameReadsAndRefusesOthers) {
    const auto names = make_data::DataFileNames();
    EXPECT_EQ(names.size(), 1u + 26u + 2u + 4u);
    EXPECT_EQ(names.front(), "Sys_00.dat");
    EXPECT_NE(std::find(names.begin(), names.end(), "Bg_25.dat"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "Snd_99.dat"), names.end());
    EXPECT_THROW(make_data::MakeDataFile("Bg_26.dat"), std::invalid_argument);
    // The effect numbers jump from 02 to 99, so a name inside that gap must be refused too, not
    // just one past the end.
    EXPECT_THROW(make_data::MakeDataFile("Snd_03.dat"), std::invalid_argument);
}

}  // namespace
}  // namespace zarvo::test
