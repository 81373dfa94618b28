// A dialler of the test's own for tel: URIs: a script that writes its arguments, one a line, to
// a file of the test's, registered as the desktop registers a URI handler: a desktop entry for
// x-scheme-handler/tel in the data home's applications and the default in the configuration
// home's mimeapps.list.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace vorn::test {

// The handler's program; record is where it writes what it was given.
inline std::string writeTelHandler(const std::filesystem::path& dataHome,
                                   const std::filesystem::path& configHome,
                                   const std::filesystem::path& record,
                                   const std::string& name = "dialer") {
    std::filesystem::path program = dataHome.parent_path() / "bin" / name;
    std::filesystem::create_directories(program.parent_path());
    std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << record.string()
                           << ".part' && mv '" << record.string() << ".part' '" << record.string()
                           << "'\n";
    chmod(program.c_str(), 0755);
    std::filesystem::create_directories(dataHome / "applications");
    std::ofstream(dataHome / "applications" / (name + ".desktop"))
        << "[Desktop Entry]\nType=Application\nName=Dialer\nExec=" << program.string()
        << " %u\nMimeType=x-scheme-handler/tel;\n";
    std::filesystem::create_directories(configHome);
    std::ofstream(configHome / "mimeapps.list")
        << "[Default Applications]\nx-scheme-handler/tel=" << name << ".desktop\n";
    return program.string();
}

}  // namespace vorn::test
