// The string table of "us.lan".
#pragma once

#include "lang/LanguageLibrary.h"

extern const LanResourceTable kUsResources;
