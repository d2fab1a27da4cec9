// Menus, popup menus and the command bar driven by scripted keys and taps.
#include <gtest/gtest.h>

#include "base/last_error.h"
#include "host/headless.h"
#include "ui/command_bar.h"
#include "ui/dialog.h"
#include "ui/menu.h"
#include "ui/message_loop.h"
#include "recording_window.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using platform::host::HeadlessHost;
using platform::ui::MenuTemplateItem;

// Task-editing context menu shape: commands, a separator and nested popups.
void RegisterTaskMenu() {
  platform::ui::RegisterMenuTemplate(
      139, {{nullptr, 0, MF_POPUP,
             {{L"WP insert", 32814},
              {L"WP lock", 32835},
              {nullptr, 0, MF_SEPARATOR},
              {L"Config WP", 32828},
              {L"Task", 0, MF_POPUP, {{L"Invert", 32816}, {L"Delete", 32817}}}}}});
}

TEST(MenuTest, StatesAnswerThePreviousStateAndRefuseMissingItems) {
  RegisterTaskMenu();
  HMENU bar = LoadMenu(nullptr, MAKEINTRESOURCE(139));
  ASSERT_NE(bar, nullptr);
  HMENU popup = GetSubMenu(bar, 0);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(CheckMenuItem(popup, 32835, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
  EXPECT_EQ(CheckMenuItem(popup, 32835, MF_BYCOMMAND | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
  EXPECT_EQ(EnableMenuItem(popup, 32828, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
  EXPECT_EQ(GetMenuState(popup, 32828, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
  // By command the nested popups are searched too.
  EXPECT_EQ(EnableMenuItem(bar, 32817, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
  EXPECT_EQ(CheckMenuItem(popup, 4711, MF_CHECKED), static_cast<DWORD>(-1));
  EXPECT_EQ(EnableMenuItem(popup, 99, MF_BYPOSITION | MF_GRAYED), -1);
  EXPECT_EQ(GetSubMenu(bar, 5), nullptr);
  EXPECT_EQ(LoadMenu(nullptr, MAKEINTRESOURCE(4711)), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_TRUE(DestroyMenu(bar));
  EXPECT_FALSE(IsMenu(popup));  // the submenus went with it
  EXPECT_FALSE(DestroyMenu(bar));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
  EXPECT_FALSE(TrackPopupMenu(bar, TPM_RETURNCMD, 0, 0, 0, nullptr, nullptr));
}

TEST(MenuTest, TrackPopupMenuChoosesByKeysSkipsGreyAndNests) {
  RegisterTaskMenu();
  HeadlessHost host;
  HMENU bar = LoadMenu(nullptr, MAKEINTRESOURCE(139));
  HMENU popup = GetSubMenu(bar, 0);
  EnableMenuItem(popup, 32828, MF_GRAYED);
  struct Case {
    const char* script;
    UINT chosen;
  } cases[] = {
      {"key 40\nkey 13\n", 32814},                   // first item
      {"key 40\nkey 40\nkey 13\n", 32835},           // second
      {"key 38\nkey 39\nkey 40\nkey 13\n", 32817},   // up wraps to "Task", right opens it
      // The grey item and the separator are skipped; Enter opens "Task", Enter again chooses.
      {"key 40\nkey 40\nkey 40\nkey 13\nkey 13\n", 32816},
      {"key 27\n", 0},                               // Escape: nothing
      {"tap 230 300\n", 0},                          // a tap outside: nothing
  };
  for (const auto& c : cases) {
    host.Script(c.script);
    EXPECT_EQ(static_cast<UINT>(TrackPopupMenu(popup, TPM_RETURNCMD, 20, 20, 0, nullptr, nullptr)), c.chosen)
        << c.script;
    host.RunPending();
    host.ResetQuit();
  }
  DestroyMenu(bar);
}

TEST(MenuTest, TheLiftOfTheTouchThatOpenedTheMenuChoosesNothing) {
  RegisterTaskMenu();
  HeadlessHost host;
  RecordingWindows windows;
  HWND below = windows.Top(0, 0, 240, 320);
  HMENU bar = LoadMenu(nullptr, MAKEINTRESOURCE(139));
  HMENU popup = GetSubMenu(bar, 0);
  // The menu opens at (20, 20) while the stylus is still down there (a tap-and-hold); the
  // stylus comes up over "WP insert".
  struct Case {
    const char* after;
    UINT chosen;
  } cases[] = {
      {"key 27\n", 0},         // the menu waited for a choice
      {"tap 30 25\n", 32814},  // the next touch chooses
  };
  for (const auto& c : cases) {
    platform::ui::StylusDown(22, 22);
    host.Script(std::string("up 30 25\n") + c.after);
    EXPECT_EQ(static_cast<UINT>(TrackPopupMenu(popup, TPM_RETURNCMD, 20, 20, 0, below, nullptr)), c.chosen)
        << c.after;
    host.RunPending();
    host.ResetQuit();
  }
  DestroyMenu(bar);
}

TEST(MenuTest, AnOpenMenuReadsAsItsEntriesWithTheHighlightedOneMarkedAndIsSeen) {
  RegisterTaskMenu();
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("menu_sight_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  HeadlessHost host;
  RecordingWindows windows;
  windows.paintColour = [](HWND) { return RGB(0, 128, 0); };
  HWND below = windows.Top(0, 0, 240, 320);
  UpdateWindow(below);
  HMENU bar = LoadMenu(nullptr, MAKEINTRESOURCE(139));
  host.Script("key 40\nscreenshot " + (folder / "menu.png").string() + "\nkey 27\n");
  EXPECT_EQ(TrackPopupMenu(GetSubMenu(bar, 0), TPM_RETURNCMD, 20, 20, 0, below, nullptr), 0);
  host.RunPending();
  host.ResetQuit();
  std::ifstream in(folder / "menu.seen.txt");
  std::string front, next;
  std::getline(in, front);
  std::getline(in, next);
  EXPECT_EQ(front, "seen | #32768 | > WP insert");
  EXPECT_EQ(next, "seen | RecordingWindow | top");
  DestroyMenu(bar);
  std::filesystem::remove_all(folder);
}

TEST(MenuTest, ChosenCommandIsPostedToTheOwner) {
  RegisterTaskMenu();
  HeadlessHost host;
  RecordingWindows windows;
  HWND owner = windows.Top(0, 0, 240, 320);
  HMENU bar = LoadMenu(nullptr, MAKEINTRESOURCE(139));
  host.Script("key 40\nkey 13\n");
  EXPECT_TRUE(TrackPopupMenu(GetSubMenu(bar, 0), 0, 20, 20, 0, owner, nullptr));
  host.RunPending();
  host.ResetQuit();
  auto commands = windows.Of(WM_COMMAND);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(LOWORD(commands[0].wParam), 32814);
  DestroyMenu(bar);
}

TEST(CommandBarTest, MenuBarToolbarStatesAndTaps) {
  platform::ui::RegisterMenuTemplate(
      128, {{L"File", 0, MF_POPUP, {{L"Options", 32771}, {L"Exit", 32779}}},
            {L"Extras", 0, MF_POPUP, {{L"Info...", 57664}}}});
  platform::ui::RegisterToolBarTemplate(135, {{32779, L"OK"}, {32780, L"Cancel"}, {0, nullptr}, {32774, L"Split"}});
  HeadlessHost host;
  RecordingWindows windows;
  HWND owner = windows.Top(0, 0, 240, 320);
  HWND bar = CommandBar_Create(nullptr, owner, 0xE800);
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(CommandBar_InsertMenubar(bar, nullptr, 128, 0));
  EXPECT_FALSE(CommandBar_InsertMenubar(bar, nullptr, 4711, 0));
  EXPECT_TRUE(platform::ui::CommandBarLoadToolBar(bar, 135));
  EXPECT_FALSE(platform::ui::CommandBarLoadToolBar(bar, 4711));
  EXPECT_TRUE(CommandBar_AddAdornments(bar, 0, 0));
  EXPECT_EQ(SendMessage(bar, TB_BUTTONCOUNT, 0, 0), 4);
  EXPECT_TRUE(SendMessage(bar, TB_ENABLEBUTTON, 32779, FALSE));
  EXPECT_FALSE(SendMessage(bar, TB_ISBUTTONENABLED, 32779, 0));
  EXPECT_TRUE(SendMessage(bar, TB_PRESSBUTTON, 32774, TRUE));
  EXPECT_TRUE(SendMessage(bar, TB_ISBUTTONPRESSED, 32774, 0));
  EXPECT_FALSE(SendMessage(bar, TB_PRESSBUTTON, 4711, TRUE));  // no such button
  EXPECT_EQ(SendMessage(bar, TB_GETSTATE, 4711, 0), -1);
  EXPECT_EQ(CommandBar_Height(bar), CMDBAR_HEIGHT);
  EXPECT_TRUE(CommandBar_Show(bar, FALSE));
  EXPECT_FALSE(CommandBar_IsVisible(bar));
  CommandBar_Show(bar, TRUE);
  // "File" (the first button) opens its menu upwards and "Exit" chosen in it is posted; the
  // close adornment at the right end posts WM_CLOSE.
  RECT r;
  GetWindowRect(bar, &r);
  std::string y = std::to_string((r.top + r.bottom) / 2);
  windows.Clear();
  host.Script("tap 8 " + y + "\nkey 40\nkey 40\nkey 13\ntap " + std::to_string(r.right - 8) + " " + y + "\n");
  host.RunPending();
  host.ResetQuit();
  auto commands = windows.Of(WM_COMMAND);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(LOWORD(commands[0].wParam), 32779);
  EXPECT_EQ(windows.Of(WM_CLOSE).size(), 1u);
  CommandBar_Destroy(bar);
}

}  // namespace
