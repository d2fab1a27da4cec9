// The wizard's built-in resources: the German page templates, the string table and the
// licence text. A language library selected at start replaces them where it has its own.
#pragma once

#include <string>

#include "ui/window_api.h"

// Messages of the sheet and the pages.
constexpr UINT UM_SHEET_RELAYOUT = WM_USER + 111;
constexpr UINT UM_SEARCH_NOT_FOUND = WM_USER + 1;
constexpr UINT UM_SEARCH_FOUND = WM_USER + 2;
constexpr UINT UM_DEVICE_STATE = WM_USER + 1002;
constexpr UINT UM_TARGETS_CHANGED = WM_USER + 1003;
constexpr UINT UM_START_LINK = WM_USER + 1004;

constexpr UINT IDD_STEP_WELCOME = 129;
constexpr UINT IDD_STEP_AGREEMENT = 130;
constexpr UINT IDD_STEP_SELECT_FOLDER = 131;
constexpr UINT IDD_STEP_INSTALL_PC = 132;
constexpr UINT IDD_STEP_INSTALL_PDA = 133;
constexpr UINT IDD_STEP_FINISH = 134;
constexpr UINT IDR_LICENCE_RTF = 134;
constexpr UINT IDS_STOP_SEARCH = 119;
// The finish page's headline when not everything was installed, and its lines on each part.
constexpr UINT IDS_PARTLY_INSTALLED = 120;
constexpr UINT IDS_NOT_INSTALLED = 121;
constexpr UINT IDS_PC_PART_INSTALLED = 122;
constexpr UINT IDS_PC_PART_NOT_INSTALLED = 123;
constexpr UINT IDS_PDA_PART_INSTALLED = 124;
constexpr UINT IDS_PDA_PART_NOT_INSTALLED = 125;
// A data target whose free space the device cannot tell, in place of its size.
constexpr UINT IDS_SIZE_UNKNOWN = 126;

// Registers the pages, strings and licence, the texts in the language chosen by then
// (SetInstallerLanguages).
void RegisterWizardResources();
// String `id` of the current resource source, empty when unknown.
std::wstring WizardText(UINT id);
// String `id` with its first "%s" replaced by `argument`.
std::wstring WizardText(UINT id, const std::wstring& argument);
