# Writes the boot scripts into a C++ source as raw string literals.
# Variables: OUT (the .cpp to write), SOURCES (a |-separated list of script files).
set(text "// Generated from src/boot/scripts at build time; do not edit.\n#include \"boot/boot_scripts.h\"\n\n")
string(APPEND text "const BootScript kBootScripts[] = {\n")
string(REPLACE "|" ";" files "${SOURCES}")
foreach(file ${files})
  get_filename_component(name ${file} NAME_WE)
  file(READ ${file} content)
  string(APPEND text "    {\"${name}\", R\"QUIRB_BOOT(${content})QUIRB_BOOT\"},\n")
endforeach()
string(APPEND text "};\nconst int kBootScriptCount = int(sizeof kBootScripts / sizeof kBootScripts[0]);\n")
file(WRITE ${OUT} "${text}")
