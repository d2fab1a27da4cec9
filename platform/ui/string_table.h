// String tables as C++ data: the program registers its strings by identifier at start-up;
// LoadString copies one out.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "base/wintypes.h"

// Copies string `id` into `buffer` (cut to bufferMax - 1 characters, always terminated)
// and returns its length; 0 for an unknown identifier. With bufferMax 0 the buffer receives
// a pointer to the stored, read-only text, as natively.
int LoadString(HINSTANCE instance, UINT id, LPTSTR buffer, int bufferMax);

namespace platform::ui {

void RegisterStrings(std::initializer_list<std::pair<UINT, LPCTSTR>> strings);
void RegisterString(UINT id, std::wstring text);
// The text, or nullptr for an unknown identifier.
const std::wstring* FindString(UINT id);
// Takes string `id` out of the table again (a test's own string, once the test is done);
// a text handed out for it stays readable.
void ForgetString(UINT id);

}  // namespace platform::ui
