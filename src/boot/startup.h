// Building the language world before the banner: global context, natives, operators, datatype
// words, constants, charsets and the system object.
#pragma once

void StartUp();
