// The records that cross the host boundary: defaults, route points and their ownership.
#include <gtest/gtest.h>

#include "Sorvane/src/FileIO/FlightObjects.h"

namespace {

int gLiving = 0;

TEST(FlightObjects, DefaultsOfTurnpointsAndDeclarations) {
  CTpObject tp;
  EXPECT_EQ(tp.index, -1);
  EXPECT_EQ(tp.typeFlags, 1);
  EXPECT_EQ(tp.role, 1);
  EXPECT_EQ(tp.runwaySurface, 5);
  EXPECT_TRUE(tp.name.empty() && tp.code.empty() && tp.comment.empty() && tp.frequency.empty());
  CTpObject built(3, "n", "c", "", 100, 0, 47, 8, 768, "", "123.450", 0, 270, 3, 0, 6);
  EXPECT_EQ(built.flag196, 1);
  built.Reset();
  EXPECT_EQ(built.flag196, 0);
  EXPECT_EQ(built.index, -1);

  CDeclObject d;
  EXPECT_EQ(d.date1, CDateObject(1965, 1, 21));
  d.setting = 1;
  d.route.AddPoint("A", 1, 2, kRoleStart);
  d.Reset();
  EXPECT_EQ(d.date1, CDateObject(2000, 1, 1));
  EXPECT_EQ(d.date2, CDateObject(2000, 1, 1));
  EXPECT_EQ(d.setting, 1);
  EXPECT_TRUE(d.route.points.empty());
}

TEST(FlightObjects, InsertPointPutsFirstOrAppends) {
  CRteObject r;
  for (int i = 1; i <= 3; ++i) r.InsertPoint(i, kRoleTurn, -1);
  r.InsertPoint(9, kRoleStart, 0);
  r.InsertPoint(8, kRoleLanding, -1);
  std::vector<int> order;
  for (const CTpObject* p : r.points) order.push_back(p->index);
  EXPECT_EQ(order, (std::vector<int>{9, 1, 2, 3, 8}));
  EXPECT_EQ(r.points[0]->role, kRoleStart);
  r.Clear();
  EXPECT_TRUE(r.points.empty());
  EXPECT_EQ(r.index, 0);
}

// A turnpoint that counts its living copies, to see that routes and sets delete theirs.
struct Counted : CTpObject {
  Counted() { ++gLiving; }
  ~Counted() override { --gLiving; }
};

TEST(FlightObjects, RoutesAndSetsDeleteWhatTheyOwn) {
  {
    auto* route = new CRteObject;
    for (int i = 0; i < 5; ++i) route->points.push_back(new Counted);
    CTpRteSet set;
    set.routes.push_back(route);
    set.turnpoints.push_back(new Counted);
    EXPECT_EQ(gLiving, 6);
  }
  EXPECT_EQ(gLiving, 0);
}

}  // namespace
