// The shared mechanics of the pages with value fields: which field a tap picks in each
// highlight look, where fields share a caption, and that a disabled field is never picked.
#include <gtest/gtest.h>

#include "host/headless.h"
#include "mfc/framework.h"
#include "pocket/dialogs/field_page.h"

namespace {

using platform::host::HeadlessHost;

constexpr int kRowCaption = 10, kLeftValue = 11, kRightValue = 12, kOtherCaption = 20, kDisabledValue = 21;
constexpr DWORD kValue = SS_RIGHT | SS_NOTIFY | WS_VISIBLE;

// Two fields sharing a row caption (as the airspace distances' columns do), then a field of
// its own whose value is disabled.
const DialogTemplate kTemplate{
    WS_POPUP | WS_VISIBLE | DS_ABSALIGN, 0, 0, 86, 110, L"Fields",
    {
        {WC_STATIC, L"horiz.", kRowCaption, SS_NOTIFY | WS_VISIBLE, 1, 11, 20, 8},
        {WC_STATIC, L"1", kLeftValue, kValue, 22, 10, 20, 10},
        {WC_STATIC, L"2", kRightValue, kValue, 44, 10, 20, 10},
        {WC_STATIC, L"other", kOtherCaption, SS_NOTIFY | WS_VISIBLE, 1, 41, 20, 8},
        {WC_STATIC, L"3", kDisabledValue, kValue | WS_DISABLED, 22, 40, 20, 10},
    }};

class TestPage : public CFieldPage {
 public:
  explicit TestPage(FieldHighlight look) : CFieldPage(&kTemplate, nullptr, look, RGB(192, 192, 192)) {}
  BOOL OnInitDialog() override {
    CFieldPage::OnInitDialog();
    AddPageField(kLeftValue, kRowCaption);
    AddPageField(kRightValue, kRowCaption);
    AddPageField(kDisabledValue, kOtherCaption);
    return TRUE;
  }
  POINT CentreOf(int id) const {
    const RECT r = ControlRect(id);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  using CFieldPage::FieldAt;
  using CFieldPage::SelectSelectable;
};

TEST(FieldPage, ATapPicksTheFieldWhoseRectanglesHoldIt) {
  HeadlessHost host;
  struct Case {
    FieldHighlight look;
    int id;        // the tap lands on this control's centre (0: far from every field)
    int expected;  // the field hit
  };
  const Case cases[] = {
      // Each control's own rectangle: the shared caption belongs to the first field.
      {FieldHighlight::kEachControl, kRowCaption, 0},
      {FieldHighlight::kEachControl, kLeftValue, 0},
      {FieldHighlight::kEachControl, kRightValue, 1},
      {FieldHighlight::kEachControl, 0, -1},
      // The whole area from caption to value: the right field's area covers the left one's,
      // and there the field registered last wins.
      {FieldHighlight::kWholeArea, kRowCaption, 1},
      {FieldHighlight::kWholeArea, kLeftValue, 1},
      {FieldHighlight::kWholeArea, kRightValue, 1},
      {FieldHighlight::kWholeArea, 0, -1},
      // A disabled value is still hit; picking it is refused below.
      {FieldHighlight::kEachControl, kDisabledValue, 2},
      {FieldHighlight::kWholeArea, kOtherCaption, 2},
  };
  for (const Case& c : cases) {
    TestPage page(c.look);
    ASSERT_TRUE(page.CreateIndirect(page.m_lpDialogTemplate));
    const POINT at = c.id != 0 ? page.CentreOf(c.id) : POINT{200, 300};
    EXPECT_EQ(page.FieldAt(at), c.expected) << "look " << int(c.look) << " control " << c.id;
    page.DestroyWindow();
  }
}

TEST(FieldPage, ADisabledFieldIsNeverPickedAndPickingItClearsTheSelection) {
  HeadlessHost host;
  for (FieldHighlight look : {FieldHighlight::kEachControl, FieldHighlight::kWholeArea}) {
    TestPage page(look);
    ASSERT_TRUE(page.CreateIndirect(page.m_lpDialogTemplate));
    page.SelectSelectable(1);
    EXPECT_EQ(page.SelectedField(), 1);
    page.SelectSelectable(2);
    EXPECT_EQ(page.SelectedField(), -1);
    page.SelectSelectable(7);  // no such field
    EXPECT_EQ(page.SelectedField(), -1);
    page.DestroyWindow();
  }
}

}  // namespace
