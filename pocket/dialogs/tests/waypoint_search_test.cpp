// The waypoint search's two passes over a name-sorted store.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pocket/dialogs/waypoint_search.h"

namespace {

constexpr BYTE kAllKinds = 0x0F;

std::unique_ptr<CWaypoint> StoreOf(const std::vector<std::pair<const wchar_t*, int>>& names) {
  auto store = std::make_unique<CWaypoint>();
  for (const auto& [name, kind] : names) {
    SWaypoint w;
    ClearWaypoint(w);
    w.name = name;
    w.kind = static_cast<uint8_t>(kind);
    store->Append(w);
  }
  store->SortAndMerge();
  return store;
}

std::vector<std::wstring> Names(const CWaypoint& store, const WaypointSearchResult& r) {
  std::vector<std::wstring> out;
  for (int row : r.rows) out.push_back(row < 0 ? L"-" : store[row].name.Str());
  return out;
}

using Names_ = std::vector<std::wstring>;

TEST(WaypointSearch, PrefixPassListsTheRunOfEqualPrefixes) {
  struct Case {
    std::vector<std::pair<const wchar_t*, int>> store;
    const wchar_t* text;
    Names_ expected;
  };
  const Case cases[] = {
      {{{L"SAAL", 2}, {L"STADE", 2}, {L"STENDAL", 0}, {L"SYLT", 1}}, L"ST", {L"STADE", L"STENDAL"}},
      {{{L"SAAL", 2}, {L"STADE", 2}}, L"ST", {L"STADE"}},
      {{{L"STADE", 2}, {L"SAAL", 2}, {L"Stendal", 0}}, L"ST", {L"STADE", L"Stendal"}},  // case-insensitive
      {{{L"SAAL", 2}, {L"SYLT", 2}}, L"ST", {}},
      {{{L"STADE", 5}, {L"STENDAL", 2}}, L"ST", {L"STENDAL"}},  // empty records never
      {{{L"ZELL", 2}}, L"ZELLER", {}},  // a shorter name is no match
  };
  for (const Case& c : cases) {
    const auto store = StoreOf(c.store);
    const WaypointSearchResult r = SearchWaypoints(*store, c.text, false, kAllKinds);
    EXPECT_EQ(Names(*store, r), c.expected) << c.text;
  }
}

TEST(WaypointSearch, KindFilterDecidesWhatIsListable) {
  SWaypoint w;
  ClearWaypoint(w);
  const struct {
    int kind;
    BYTE filter;
    bool listable;
  } cases[] = {{0, 0x01, true}, {1, 0x01, false}, {3, 0x08, true}, {5, 0xFF, false}, {8, 0xFF, false}, {2, 0x0B, false}};
  for (const auto& c : cases) {
    w.kind = static_cast<uint8_t>(c.kind);
    EXPECT_EQ(IsListableWaypoint(w, c.filter), c.listable) << c.kind;
  }
}

TEST(WaypointSearch, FullTextFoldsUmlautsAndSkipsThePrefixRun) {
  const auto store =
      StoreOf({{L"M\u00fcnchen", 0}, {L"Hauptstra\u00dfe", 2}, {L"MUNCHENER Feld", 1}, {L"Alt M\u00fcnchen", 2}, {L"Kiel", 2}});
  EXPECT_EQ(FoldForSearch(L"M\u00fcnchen"), CString(L"MUNCHEN"));
  EXPECT_EQ(FoldForSearch(L"\u00c4\u00f6\u00dfx"), CString(L"AOSSX"));

  WaypointSearchResult r = SearchWaypoints(*store, L"MUNCHEN", true, kAllKinds);
  // The prefix pass does not fold: only MUNCHENER matches there; the full-text pass finds
  // both spellings of München but not MUNCHENER again.
  EXPECT_EQ(Names(*store, r), (Names_{L"MUNCHENER Feld", L"-", L"Alt M\u00fcnchen", L"M\u00fcnchen"}));

  r = SearchWaypoints(*store, L"STRASSE", true, kAllKinds);
  EXPECT_EQ(Names(*store, r), (Names_{L"-", L"Hauptstra\u00dfe"}));
  r = SearchWaypoints(*store, L"STRASSE", false, kAllKinds);
  EXPECT_TRUE(r.rows.empty());
}

TEST(WaypointSearch, TheRowLimitAsksOnceAndStopsBothPasses) {
  std::vector<std::wstring> owned;
  for (int i = 0; i < 300; ++i) owned.push_back(L"AB" + std::to_wstring(1000 + i));
  std::vector<std::pair<const wchar_t*, int>> names;
  for (const auto& n : owned) names.push_back({n.c_str(), 2});
  const auto store = StoreOf(names);

  for (const bool back : {false, true}) {
    int asked = 0;
    WaypointSearchHooks hooks;
    hooks.askBackToKeyboard = [&] { return ++asked, back; };
    const WaypointSearchResult r = SearchWaypoints(*store, L"AB", true, kAllKinds, hooks);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(r.rows.size(), size_t(kSearchRowLimit));
    EXPECT_TRUE(r.limitHit);
    EXPECT_EQ(r.backToKeyboard, back);
  }
  // The separator counts as a row: 249 prefix matches fill the list with it.
  owned.resize(249);
  names.clear();
  for (const auto& n : owned) names.push_back({n.c_str(), 2});
  names.push_back({L"X AB", 2});
  const auto fuller = StoreOf(names);
  const WaypointSearchResult r = SearchWaypoints(*fuller, L"AB", true, kAllKinds);
  EXPECT_EQ(r.rows.size(), size_t(kSearchRowLimit));
  EXPECT_EQ(r.rows.back(), kSearchSeparatorRow);
  EXPECT_TRUE(r.limitHit);
}

// A store as large as the program takes: 8,000 names with prefixes shared by many and
// umlauts in some.
TEST(WaypointSearch, EightThousandWaypointsWithSharedPrefixesAndUmlauts) {
  static const wchar_t* kStems[] = {L"ST", L"SCH", L"M\u00dc", L"B\u00c4R", L"GRO\u00df", L"K\u00d6"};
  std::vector<std::wstring> owned;
  for (int i = 0; i < CWaypoint::kMaxWaypoints; ++i)
    owned.push_back(std::wstring(kStems[i % 6]) + L"X" + std::to_wstring(i));
  std::vector<std::pair<const wchar_t*, int>> names;
  for (const auto& n : owned) names.push_back({n.c_str(), 2});
  const auto store = StoreOf(names);
  ASSERT_EQ(store->GetCount(), CWaypoint::kMaxWaypoints);

  WaypointSearchResult r = SearchWaypoints(*store, L"STX12", false, kAllKinds);
  for (int row : r.rows) EXPECT_EQ(store->operator[](row).name.Left(5), CString(L"STX12"));
  EXPECT_FALSE(r.rows.empty());
  // "GROSSX1" is only found with full-text search, through the folded ß.
  r = SearchWaypoints(*store, L"GROSSX1", false, kAllKinds);
  EXPECT_TRUE(r.rows.empty());
  int progressCalls = 0;
  WaypointSearchHooks hooks;
  hooks.progress = [&](int, int) { ++progressCalls; };
  r = SearchWaypoints(*store, L"GROSSX100", true, kAllKinds, hooks);
  EXPECT_EQ(Names(*store, r)[0], L"-");
  EXPECT_EQ(r.rows.size(), 1u + 3u);  // GROSSX100, GROSSX1000 and GROSSX1006 carry that stem
  EXPECT_EQ(progressCalls, 20);
}

}  // namespace
