// The resource tables of "us.lan": the host's resources and the installer's texts.
#pragma once

#include "lang/LanguageLibrary.h"

extern const LanResourceTable kUsResources;
extern const LanResourceTable kUsInstaller;
// The host's dialogs and other resources (us_host.cpp).
extern const uint32_t kUsHostDialogCount;
extern const LanDialog* const kUsHostDialogs;
extern const uint32_t kUsHostDataCount;
extern const LanData* const kUsHostData;
