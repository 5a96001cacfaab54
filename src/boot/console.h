// The interactive console: prompt, read, evaluate under the console trap, echo the result.
#pragma once

// Runs until the end of standard input (or quit/halt, which end the process).
void RunConsole();
