#include <gtest/gtest.h>

#include "pocket/flight/task.h"
#include "pocket/flight/task_access.h"

namespace {

class TaskAccess : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = pgTasks;
    pgTasks = &tasks_;
  }
  void TearDown() override { pgTasks = saved_; }
  CTasks tasks_;
  CTasks* saved_ = nullptr;
};

TEST_F(TaskAccess, CurrentPointOfTheCurrentOrAnyTask) {
  STask& goal = tasks_.tasks[102];
  goal.name = L"Goal";
  goal.count = 2;
  goal.current = 1;
  goal.points[1].waypoint.name = L"Wasserkuppe";
  goal.points[1].waypoint.latitude = 0.88f;
  goal.points[1].waypoint.longitude = 0.17f;
  tasks_.iCurrent = 102;
  for (int task : {-1, 102}) {
    EXPECT_FLOAT_EQ(GetTurnpointPosition(task).latitude, 0.88f);
    EXPECT_FLOAT_EQ(GetTurnpointPosition(task).longitude, 0.17f);
    EXPECT_EQ(GetTaskName(task), L"Goal");
    EXPECT_EQ(GetTurnpointName(task), L"Wasserkuppe");
  }
}

TEST_F(TaskAccess, TaskWithoutPoints) {
  tasks_.tasks[0].count = 0;
  tasks_.iCurrent = 0;
  EXPECT_EQ(GetTurnpointPosition(-1).latitude, -1.0f);
  EXPECT_EQ(GetTurnpointPosition(-1).longitude, 0.0f);
  EXPECT_EQ(GetTurnpointName(-1), L"");
  EXPECT_EQ(GetTurnpointPosition(200).latitude, -1.0f);  // no such task
}

}  // namespace
