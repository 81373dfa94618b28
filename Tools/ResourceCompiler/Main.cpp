// vornrc [-I DIR]... SCRIPT.rc OUTPUT.cpp: compiles a resource script into a C++ source that
// links the resources into a program.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "ResourceScript.h"

int main(int argc, char** argv) {
    std::vector<std::string> searchDirs;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-I" && i + 1 < argc) {
            searchDirs.push_back(argv[++i]);
        } else {
            files.push_back(arg);
        }
    }
    if (files.size() != 2) {
        std::fprintf(stderr, "usage: vornrc [-I DIR]... SCRIPT.rc OUTPUT.cpp\n");
        return 2;
    }
    vorn::rc::Result result = vorn::rc::compileFile(files[0], searchDirs);
    // The output file is opened after this check, so a script with errors leaves an earlier output
    // as it was. Errors in the script or in writing end with 1, a wrong command line with 2.
    if (result.error) {
        std::fprintf(stderr, "%s\n", result.error->text().c_str());
        return 1;
    }
    std::ofstream out(files[1], std::ios::binary);
    out << vorn::rc::generateSource(result.resources, files[0]);
    // Closing flushes what the stream still buffers, so the test below also sees a write that
    // fails at the very end.
    out.close();
    if (!out) {
        std::fprintf(stderr, "vornrc: cannot write %s\n", files[1].c_str());
        return 1;
    }
    return 0;
}
