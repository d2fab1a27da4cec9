// The task list's row order, its numbering of new tasks and the keyboard's task name.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "pocket/dialogs/task_list_order.h"
#include "pocket/flight/task.h"

namespace {

struct TaskListFixture : ::testing::Test {
  std::unique_ptr<CTasks> tasks = std::make_unique<CTasks>();

  void SetTask(int n, const wchar_t* name, float distance, int points) {
    tasks->tasks[n].name = name;
    tasks->tasks[n].distanceToFinish[0] = distance;
    tasks->tasks[n].count = points;
  }
  // The task indices of the rows after a sort with the comparison.
  std::vector<int> Sorted(std::vector<uint32_t> rows, TaskSortState sort) {
    std::sort(rows.begin(), rows.end(),
              [&](uint32_t a, uint32_t b) { return CompareTaskRows(*tasks, a, b, sort) < 0; });
    std::vector<int> out;
    for (uint32_t r : rows) out.push_back(TaskOfRow(r) * 100 + PointOfRow(r));
    return out;
  }
};

TEST_F(TaskListFixture, DistanceZeroComesLastInBothDirectionsAndTiesGoByIndex) {
  SetTask(1, L"b", 0, 0);
  SetTask(2, L"a", 300, 3);
  SetTask(3, L"c", 120.5f, 4);
  SetTask(4, L"d", 300, 2);
  SetTask(5, L"e", 0, 1);
  const std::vector<uint32_t> rows = {1, 2, 3, 4, 5};
  EXPECT_EQ(Sorted(rows, {0, true}), (std::vector<int>{300, 200, 400, 100, 500}));
  EXPECT_EQ(Sorted(rows, {0, false}), (std::vector<int>{200, 400, 300, 100, 500}));
  EXPECT_EQ(Sorted(rows, {1, true}), (std::vector<int>{100, 500, 400, 200, 300}));
  EXPECT_EQ(Sorted(rows, {2, false}), (std::vector<int>{500, 400, 300, 100, 200}));
}

TEST_F(TaskListFixture, ComparisonIsAStrictWeakOrderOverManyRows) {
  // Many equal and zero keys: std::sort with an inconsistent comparison would read out of
  // bounds or misplace rows; the sanitizer and the checks below would see it.
  std::vector<uint32_t> rows;
  for (int t = 1; t <= 99; ++t) {
    SetTask(t, t % 3 ? L"same" : L"other", float((t * 7) % 4) * 10.0f, t % 5);
    rows.push_back(TaskRowValue(t, 0));
  }
  for (int column = 0; column < 3; ++column)
    for (bool ascending : {true, false}) {
      const TaskSortState sort{column, ascending};
      for (uint32_t a : rows) {
        EXPECT_FALSE(CompareTaskRows(*tasks, a, a, sort) < 0);
        for (uint32_t b : rows)
          if (a != b) { EXPECT_EQ(CompareTaskRows(*tasks, a, b, sort) < 0, !(CompareTaskRows(*tasks, b, a, sort) < 0)); }
      }
      const std::vector<int> order = Sorted(rows, sort);
      EXPECT_EQ(order.size(), rows.size());
      if (column == 0) { EXPECT_EQ(tasks->tasks[order.back() / 100].distanceToFinish[0], 0.0f); }
    }
}

TEST_F(TaskListFixture, PointsFollowTheirTaskInOrder) {
  SetTask(1, L"x", 50, 3);
  SetTask(2, L"y", 20, 2);
  const std::vector<uint32_t> rows = {TaskRowValue(1, 3), 2, TaskRowValue(1, 1), 1, TaskRowValue(1, 2)};
  EXPECT_EQ(Sorted(rows, {0, true}), (std::vector<int>{200, 100, 101, 102, 103}));
}

TEST_F(TaskListFixture, NewTaskNumbers) {
  struct Case {
    std::vector<const wchar_t*> names;
    int next;
  };
  const Case cases[] = {
      {{}, 1},
      {{L"Task_01", L"Task_02", L"Task_04", L"Task_05"}, 6},  // Task_03 deleted
      {{L"Flight", L"Task_07"}, 8},
      {{L"Task_ab", L"Tasks"}, 1},  // non-digits count as 0
      {{L"task_09"}, 1},            // the word is case-sensitive
  };
  for (const Case& c : cases) {
    tasks->ClearAll();
    int n = 1;
    for (const wchar_t* name : c.names) tasks->tasks[n++].name = name;
    EXPECT_EQ(NextTaskNumber(*tasks, n), c.next);
  }
  EXPECT_EQ(NewTaskName(6), CString(L"Task_06"));
}

TEST(TaskList, ColumnTitlesCarryTheSortMark) {
  const TaskSortState sort{1, false};
  EXPECT_EQ(TaskColumnTitle(0, L"km", sort), CString(L" L[km]"));
  EXPECT_EQ(TaskColumnTitle(1, L"km", sort), CString(L"-#"));
  EXPECT_EQ(TaskColumnTitle(2, L"km", {2, true}), CString(L"+Name (Task/WP)"));
}

TEST(TaskList, AKeyboardNameIsCutToTheCapacity) {
  const CString longName(L'x', 200);
  EXPECT_EQ(TaskNameFromKeyboard(longName).GetLength(), kTaskNameCapacity);
  EXPECT_EQ(TaskNameFromKeyboard(L"%s%n Ridge"), CString(L"%s%n Ridge"));
}

}  // namespace
