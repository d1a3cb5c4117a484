// Writes the example layouts into the folder given as the only argument.
#include "model/LayoutStore.h"
#include "tests/support/Examples.h"

#include <filesystem>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_examples FOLDER\n";
        return 2;
    }
    for (quadrel::reference::Example& example : quadrel::reference::MakeExamples()) {
        const std::string path = (std::filesystem::path(argv[1]) / example.fileName).string();
        const quadrel::WriteResult result = quadrel::WriteLayoutFile(path, example.layout);
        if (!result.ok) {
            std::cerr << result.message << '\n';
            return 1;
        }
    }
    return 0;
}
