// Counted pointers, turnpoint and route lists, routes, the declaration and the flight
// directory.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "PDA/qv_connect/src/data/data_texts.h"
#include "PDA/qv_connect/src/data/declaration.h"
#include "PDA/qv_connect/src/data/file_tokenizer.h"
#include "PDA/qv_connect/src/data/flight_dir.h"
#include "PDA/qv_connect/src/data/geo_math.h"
#include "PDA/qv_connect/src/data/route_list.h"
#include "scratch_device.h"

namespace {

struct Counted {
  explicit Counted(int* alive) : alive(alive) { ++*alive; }
  virtual ~Counted() { --*alive; }
  int* alive;
};
struct DerivedCounted : Counted {
  using Counted::Counted;
};

TurnpointPtr Tp(const wchar_t* name, double lat = 0, double lon = 0, int id = 0) {
  TurnpointPtr t(new CTurnpoint);
  t->m_name = name;
  t->m_latitude = lat;
  t->m_longitude = lon;
  t->m_id = id;
  return t;
}

TEST(RefPtr, LastReleaseDeletesTheObjectAndSharesSurviveAssignment) {
  int alive = 0;
  {
    CRefPtr<Counted> a(new Counted(&alive));
    CRefPtr<Counted> b = a;
    EXPECT_EQ(a.UseCount(), 2);
    a = a;  // self-assignment keeps the object
    EXPECT_EQ(alive, 1);
    a.Release();
    EXPECT_TRUE(a.IsNull());
    EXPECT_EQ(alive, 1);
    b = CRefPtr<Counted>(new Counted(&alive));
    EXPECT_EQ(alive, 1);  // the first object went with its last pointer
    CRefPtr<Counted> base = CRefPtr<DerivedCounted>(new DerivedCounted(&alive));
    EXPECT_EQ(alive, 2);
  }
  EXPECT_EQ(alive, 0);
}

TEST(RefPtr, CopiesOnManyThreadsKeepTheCountExact) {
  int alive = 0;
  CRefPtr<Counted> shared(new Counted(&alive));
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        CRefPtr<Counted> copy = shared;
        CRefPtr<Counted> other;
        other = copy;
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(shared.UseCount(), 1);
  EXPECT_EQ(alive, 1);
}

TEST(RefCountPool, ReusesTheLastFreedCellAndGrowsChunksByHalf) {
  CRefCountPool pool;
  LONG* a = pool.Alloc();
  LONG* b = pool.Alloc();
  EXPECT_EQ(b, a + 1);
  EXPECT_EQ(pool.NextChunkSize(), 12288u);
  pool.Free(a);
  pool.Free(b);
  pool.Free(nullptr);
  EXPECT_EQ(pool.Alloc(), b);
  EXPECT_EQ(pool.Alloc(), a);
  // Far past the point where the chunk sizes stop being multiples of a cell: every cell
  // still lies wholly inside its chunk (the sanitizer catches one that does not).
  for (int i = 0; i < 800000; ++i) *pool.Alloc() = i;
}

TEST(GeoMath, RoundingHoldsToTheIntRange) {
  struct Case {
    double x;
    int rounded, truncated;
  } cases[] = {{2.5, 3, 2}, {-2.5, -3, -2}, {0, 0, 0}, {1e12, 2147483647, 2147483647},
               {-1e12, -2147483647 - 1, -2147483647 - 1}, {std::nan(""), 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(qvdata::RoundToInt(c.x), c.rounded) << c.x;
    EXPECT_EQ(qvdata::TruncToInt(c.x), c.truncated) << c.x;
  }
}

TEST(Turnpoint, TypeNames) {
  struct Case {
    int type;
    const wchar_t* name;
  } cases[] = {{1, L"Turnpoint"}, {9, L"Crossing"}, {10, L"Summit"}, {14, L"Pass"}, {15, L"Railway station"},
               {256, L"Airport"}, {512, L"Airport (mil)"}, {1792, L"Glider site"}, {2816, L"Outlanding field"},
               {0, L""}, {16, L""}, {300, L""}, {3072, L""}};
  for (const Case& c : cases) EXPECT_EQ(CString(qvdata::TurnpointTypeName(c.type)), CString(c.name)) << c.type;
}

TEST(TurnpointList, NumbersTrimsAndFinds) {
  CTurnpointList list;
  EXPECT_TRUE(list.FindById(1).IsNull());
  EXPECT_EQ(list.Add(Tp(L"  Alpha "), true)->m_id, 1);
  EXPECT_EQ(list.GetAt(0)->m_name, CString(L"Alpha"));
  list.Add(Tp(L" Keep ", 0, 0, 500), false);
  EXPECT_EQ(list.GetAt(1)->m_name, CString(L" Keep "));  // only renumbering trims
  EXPECT_EQ(list.Add(Tp(L"Next"), true)->m_id, 501);
  list.Add(Tp(L"Low", 0, 0, 7), false);
  EXPECT_EQ(list.GetNextId(), 501);

  list.GetAt(0)->m_shortName = L"ALP";
  EXPECT_EQ(list.FindByName(L"alpha").Get(), nullptr);  // exact, case-sensitive
  EXPECT_EQ(list.FindByName(L"Alpha"), list.GetAt(0));
  EXPECT_EQ(list.FindByShortName(L"ALP"), list.GetAt(0));
  EXPECT_EQ(list.FindById(7), list.GetAt(3));

  list.Clear();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.Add(Tp(L"After"), true)->m_id, 502);  // the counter survives Clear
}

TEST(TurnpointList, SortsByNameIgnoringCase) {
  CTurnpointList list;
  for (const wchar_t* n : {L"charlie", L"Bravo", L"alpha", L"Ümlaut", L"delta"}) list.Add(Tp(n), true);
  list.SortByName();
  std::vector<std::wstring> names;
  for (int i = 0; i < list.GetCount(); ++i) names.push_back(list.GetAt(i)->m_name.Str());
  EXPECT_EQ(names, (std::vector<std::wstring>{L"alpha", L"Bravo", L"charlie", L"delta", L"Ümlaut"}));
}

TEST(Route, RolesByPointCount) {
  struct Case {
    int count;
    std::vector<int> roles;
  } cases[] = {
      {1, {ROLE_TAKEOFF}},
      {2, {ROLE_TAKEOFF, ROLE_START}},
      {3, {ROLE_TAKEOFF, ROLE_START, ROLE_LANDING}},
      {4, {ROLE_TAKEOFF, ROLE_START, ROLE_FINISH, ROLE_LANDING}},
      {6, {ROLE_TAKEOFF, ROLE_START, ROLE_TURNPOINT, ROLE_TURNPOINT, ROLE_FINISH, ROLE_LANDING}},
  };
  for (const Case& c : cases) {
    CRoute r;
    for (int i = 0; i < c.count; ++i) r.AddPoint(Tp(L"p"));
    std::vector<int> roles;
    for (int i = 0; i < c.count; ++i) roles.push_back(r.GetPointRole(i));
    EXPECT_EQ(roles, c.roles) << c.count << " points";
  }
  EXPECT_EQ(BuildPointRoleNames().at(ROLE_LANDING), CString(L"Landing"));
  EXPECT_EQ(BuildPointRoleNames().size(), 6u);
}

TEST(Route, LengthFollowsEveryChangeOfThePoints) {
  CRoute r;
  const TurnpointPtr a = Tp(L"a", 50, 8), b = Tp(L"b", 51, 8), c = Tp(L"c", 51, 9);
  r.AddPoint(a);
  EXPECT_EQ(r.GetLength(), 0);
  r.AddPoint(b);
  const double ab = r.GetLength();
  EXPECT_NEAR(ab, 111195, 1);  // one degree of latitude on the sphere of 12742 km
  r.AddPoint(c);
  r.GetRoutePoint(2).m_radius1 = 3000;
  const double full = r.GetLength();

  r.SetPoint(a, 3);  // index == count: nothing changes
  r.RemovePoint(3);
  EXPECT_EQ(r.GetLength(), full);
  EXPECT_EQ(r.GetPointCount(), 3);

  r.RemovePoint(0);  // the single remaining leg b-c
  EXPECT_NEAR(r.GetLength(), full - ab, 1e-6);
  r.SetPoint(a, 0);  // a-c; the zone values of point 1 stay
  EXPECT_NEAR(r.GetLength(), qvdata::GeoDistance(50, 8, 51, 9), 1e-6);
  EXPECT_EQ(r.GetRoutePoint(1).m_radius1, 3000);
  r.InsertPoint(b, 1);
  EXPECT_NEAR(r.GetLength(), full, 1e-6);
  EXPECT_EQ(r.GetPoint(1), b);
  EXPECT_EQ(r.GetRoutePoint(1).m_radius2, 500.0f);

  r.Clear();
  EXPECT_EQ(r.GetId(), -1);
  EXPECT_EQ(r.GetPointCount(), 0);
  EXPECT_EQ(r.GetLength(), 0);
}

TEST(Route, EditingATurnpointShowsInEveryRouteThatSharesIt) {
  const TurnpointPtr t = Tp(L"shared");
  CRoute r1, r2;
  r1.AddPoint(t);
  r2.AddPoint(t);
  t->m_name = L"renamed";
  EXPECT_EQ(r2.GetPoint(0)->m_name, CString(L"renamed"));
  EXPECT_EQ(t.UseCount(), 3);
}

TEST(RouteList, NumbersFindsAndRemoves) {
  CRouteList list;
  EXPECT_FALSE(list.Add(RoutePtr(), true));
  EXPECT_EQ(list.GetNextId(), 0);
  RoutePtr a(new CRoute), b(new CRoute);
  b->SetId(40);
  EXPECT_TRUE(list.Add(a, true));
  EXPECT_TRUE(list.Add(b, false));
  EXPECT_EQ(a->GetId(), 1);
  EXPECT_EQ(list.GetNextId(), 40);
  EXPECT_EQ(list.IndexOfId(40), 1);
  EXPECT_EQ(list.FindById(1), a);
  EXPECT_TRUE(list.FindById(2).IsNull());
  EXPECT_FALSE(list.RemoveById(2));
  EXPECT_TRUE(list.RemoveById(1));
  EXPECT_EQ(list.IndexOfId(40), 0);
}

TEST(Declaration, BlankRouteTrimmedTextsAndEquality) {
  CDeclaration d;
  EXPECT_EQ(d.GetId(), -1);
  ASSERT_FALSE(d.GetRoute().IsNull());
  EXPECT_EQ(d.GetRoute()->GetName(), CString(L"No route selected"));

  d.SetPilot(L"  Jo Pilot \t ");
  EXPECT_EQ(d.GetPilot(), CString(L"  Jo Pilot"));
  d.SetGliderType(L"LS4 ");
  d.SetGliderId(L"D-1234 ");
  d.SetCompId(L"X1 ");
  d.SetCompClass(L"Club ");
  EXPECT_EQ(d.GetGliderType() + d.GetGliderId() + d.GetCompId() + d.GetCompClass(), CString(L"LS4D-1234X1Club"));

  RoutePtr r(new CRoute);
  r->AddPoint(Tp(L"a"));
  EXPECT_TRUE(d.SetRoute(r));
  EXPECT_EQ(d.GetRoute(), r);

  CDeclaration copy;
  copy.Assign(d);
  EXPECT_EQ(copy.GetRoute(), r);  // shared, not copied
  copy.ClearRoute();              // another route with other points
  EXPECT_TRUE(copy.Equals(d));
  copy.SetCompClass(L"Std");
  EXPECT_TRUE(copy.Differs(d));

  EXPECT_FALSE(d.SetRoute(RoutePtr()));
  EXPECT_EQ(d.GetRoute()->GetName(), CString(L"No route selected"));
  EXPECT_EQ(d.GetRoute()->GetPointCount(), 0);

  d.SetId(3);
  d.Reset();
  EXPECT_EQ(d.GetId(), -1);
  EXPECT_TRUE(d.GetPilot().IsEmpty());
  EXPECT_EQ(d.GetRoute()->GetName(), CString(L"No route selected"));
}

TEST(FlightDir, EntriesCopyWholeAndTheListDoubles) {
  SFlightTime date;
  date.tm_mday = 17;
  date.tm_mon = 11;
  date.tm_year = 126;
  SFlightTime start = date, end = date;
  start.tm_hour = 10;
  end.tm_hour = 15;
  CFlightDirList list;
  EXPECT_EQ(list.GetCapacity(), 0);
  std::vector<int> capacities;
  for (int i = 0; i < 5; ++i) {
    list.PushBack(CFlightDirEntry(i, date, start, end, L"Pilot", L"extra", L"6ch.igc"));
    capacities.push_back(list.GetCapacity());
  }
  EXPECT_EQ(capacities, (std::vector<int>{1, 2, 4, 4, 8}));
  const CFlightDirEntry e = list[4];
  EXPECT_EQ(e.GetIndex(), 4);
  EXPECT_EQ(e.GetStartTime().tm_hour, 10);
  EXPECT_EQ(e.GetEndTime().tm_hour, 15);
  EXPECT_EQ(e.GetDate().ToTm().tm_year, 126);
  EXPECT_EQ(e.GetPilot(), CString(L"Pilot"));
  EXPECT_EQ(e.GetSecondText(), CString(L"extra"));
  EXPECT_EQ(e.GetFileName(), CString(L"6ch.igc"));
}

}  // namespace

namespace {

TEST(LineReader, LineEndsEmptyLinesLengthAndNul) {
  const char raw[] = "one\r\ntwo\rthree\n\n\r\nfo\0ur\n\xe4nd";
  const std::string bytes(raw, sizeof raw - 1);
  CFileTokenizer reader(bytes);
  CString line;
  std::vector<std::wstring> lines;
  while (reader.ReadLine(line, -1, true)) lines.push_back(line.Str());
  EXPECT_EQ(lines, (std::vector<std::wstring>{L"one", L"two", L"three", L"fo", L"\u00e4nd"}));
  EXPECT_EQ(reader.GetLineNumber(), 7);

  CFileTokenizer limited(std::string_view("abcd\nabcde\n"));
  EXPECT_TRUE(limited.ReadLine(line, 5, true));  // up to maximum - 1 characters
  EXPECT_FALSE(limited.ReadLine(line, 5, true));
  CFileTokenizer empty(std::string_view("\n\n"));
  EXPECT_TRUE(empty.ReadLine(line, -1, false));
  EXPECT_TRUE(line.IsEmpty());
}

}  // namespace
