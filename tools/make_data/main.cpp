// Writes every data file of the game into the folder named on the command line.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

#include "data_files.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        std::filesystem::create_directories(folder);
        for (const std::string& name : zarvo::make_data::DataFileNames()) {
            const auto bytes = zarvo::make_data::MakeDataFile(name);
            // Written beside the target and renamed, so a broken run never leaves half a file.
            const std::filesystem::path target = folder / name;
            const std::filesystem::path partial = folder / (name + ".part");
            {
                std::ofstream out(partial, std::ios::binary | std::ios::trunc);
                out.write(reinterpret_cast<const char*>(bytes.data()),
                          static_cast<std::streamsize>(bytes.size()));
                if (!out) throw std::runtime_error("cannot write " + partial.string());
            }
            std::filesystem::rename(partial, target);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}
