// The resource tables of "us.lan": the host's resources and the installer's texts.
#pragma once

#include "lang/LanguageLibrary.h"

extern const LanResourceTable kUsResources;
extern const LanResourceTable kUsInstaller;
