// Libraries that are costly to load (GTK, libcurl, SDL and what they pull in) live in modules
// beside the executable and are loaded the first time they are needed, so that start-up does not
// pay for them.
#pragma once
#include <string>

// The address of a symbol of the named module ("quirb-gtk.so", ...), loading the module from the
// executable's directory on first use; null, with the reason in *why, when it cannot be had.
void* HostModuleSymbol(const char* module, const char* symbol, std::string* why = nullptr);

// Modules export their entry points with this.
#define QUIRB_MODULE_EXPORT extern "C" __attribute__((visibility("default")))
