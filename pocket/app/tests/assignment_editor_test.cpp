// The menus-and-keys editor inside the running program: what it assigns is what the next
// key press runs; Esc leaves the keys as they were.
#include "view_fixture.h"

#include "pocket/app/settings_entries.h"
#include "pocket/core/action_assignment.h"
#include "pocket/dialogs/action_editor.h"

namespace apptest {
namespace {

class AssignmentEditorTest : public ViewTest {};

TEST_F(AssignmentEditorTest, TheNextKeyPressRunsTheNewAssignment) {
  StartRecording();
  constexpr int kAppKey4 = 8, kWind = 4, kUnits = 2;
  {
    CActionEditor editor;
    ASSERT_EQ(editor.Assign(kRowKeysOnce, kAppKey4, kWind), kEditDone);
  }
  Run("key 196\nwait 450\n");
  EXPECT_EQ(ReachedEntries(), (std::vector<int>{kWind}));

  // Esc of the editor: the key runs what it ran before the editor opened.
  ReachedEntries().clear();
  {
    CActionEditor editor;
    ASSERT_EQ(editor.Assign(kRowKeysOnce, kAppKey4, kUnits), kEditDone);
    editor.Restore();
  }
  Run("key 196\nwait 450\n");
  EXPECT_EQ(ReachedEntries(), (std::vector<int>{kWind}));
}

}  // namespace
}  // namespace apptest
