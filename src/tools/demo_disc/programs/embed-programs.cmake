# cmake -DOUTPUT=file.cpp "-DPROGRAMS=a.exe;b.exe" -P embed-programs.cmake
# Writes the programs' bytes as C++ arrays, one function per program named
# after its file ("dosSetup.exe" -> dosSetupProgram()).
set(text "// Written by the build from the demo disc's programs; do not edit.\n")
string(APPEND text "#include \"tools/demo_disc/DemoPrograms.h\"\n\nnamespace quendra::demodisc {\n")
foreach(program ${PROGRAMS})
    get_filename_component(name ${program} NAME_WE)
    file(READ ${program} hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
    string(APPEND text "\nstd::string ${name}Program() {\n    static const char bytes[] = {${bytes}};\n")
    string(APPEND text "    return std::string(bytes, sizeof bytes);\n}\n")
endforeach()
string(APPEND text "\n} // namespace quendra::demodisc\n")
file(WRITE ${OUTPUT} "${text}")
