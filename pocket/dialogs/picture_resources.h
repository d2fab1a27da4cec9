// The JPEG pictures the dialogs show, registered as program resources (identifier 128 of
// the type named after the picture) once at start-up, with the dialogs' drawn bitmaps
// (dialog_bitmaps.h).
#pragma once
#include "base/wintypes.h"

inline constexpr WORD kPictureResourceId = 128;
inline constexpr const wchar_t* kPictureWave = L"JPG_WAVE";         // about: 240 x 320
inline constexpr const wchar_t* kPictureTollen = L"JPG_TOLLEN";     // about, hidden: 240 x 320
inline constexpr const wchar_t* kPictureKeys = L"JPG_IPAQ_KEYS";    // key picture: 170 x 213

void RegisterPictureResources();
