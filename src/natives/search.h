// Search equality, shared by find, select, replace and the set operations (core/compare.h).
#pragma once
#include "core/compare.h"
