// Writes the parser test's SubRip texts as seed files into a directory.
#include <fstream>
#include <iostream>

#include "tests/cpp/subtitle/srt_cases.h"

int main(int argc, char **argv) {
    if (argc != 2) {
        std::cerr << "usage: write_seeds DIR\n";
        return 2;
    }
    for (const auto &c : ZMedia::test::srt_cases()) {
        std::ofstream out(std::string(argv[1]) + "/" + c.name + ".srt", std::ios::binary);
        out << c.input;
        if (!out)
            return 1;
    }
    return 0;
}
