// helpgen SOURCE_DIR OUTPUT.HLP [OUTPUT.CNT]: builds the help file from its readable source.
// helpgen --html SOURCE_DIR OUTPUT.HHP: writes the HTML Help project for the same source; its
// pages, contents and index go beside the .HHP, named after it.
#include "helpgen/help_builder.h"
#include "helpgen/html_project.h"
#include "helpgen/source_parser.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {

void Write(const std::filesystem::path& path, const char* data, std::size_t size) {
    const auto temp = std::filesystem::path(path.string() + ".tmp");
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(data, static_cast<std::streamsize>(size));
        if (!out) throw std::runtime_error("cannot write " + temp.string());
    }
    // Renamed into place so that a failed run never leaves half a file for the build to trust.
    std::filesystem::rename(temp, path);
}

}  // namespace

int main(int argc, char** argv) {
    const bool html = argc >= 2 && std::string(argv[1]) == "--html";
    if (html ? argc != 4 : (argc != 3 && argc != 4)) {
        std::cerr << "usage: helpgen SOURCE_DIR OUTPUT.HLP [OUTPUT.CNT]\n"
                     "       helpgen --html SOURCE_DIR OUTPUT.HHP\n";
        return 2;
    }
    try {
        if (html) {
            const std::filesystem::path hhp = argv[3];
            const auto files = helpgen::BuildHtmlProject(helpgen::LoadHelpSource(argv[2]), hhp.stem().string());
            const auto dir = hhp.parent_path();
            if (!dir.empty()) std::filesystem::create_directories(dir);
            for (const auto& [name, bytes] : files) Write(dir / name, bytes.data(), bytes.size());
            return 0;
        }
        const std::filesystem::path hlp = argv[2];
        const auto built = helpgen::BuildHelp(helpgen::LoadHelpSource(argv[1]), hlp.filename().string());
        Write(hlp, reinterpret_cast<const char*>(built.hlp.data()), built.hlp.size());
        if (argc == 4) Write(argv[3], built.cnt.data(), built.cnt.size());
    } catch (const std::exception& e) {
        std::cerr << "helpgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
