#include "Sorvane/src/FileIO/drivers/Brenholt/LXDeclarationBlock.h"

#include <cstring>
#include <vector>

#include "base/codepage.h"

namespace {

void Put(BYTE* field, int width, const std::string& text) {
  PutLXText(field, width, CString(platform::AnsiToWide(text).c_str()));
}

std::string Get(const BYTE* field, int size) { return platform::WideToAnsi(GetLXText(field, size).GetString()); }

}  // namespace

bool BuildDeclarationBlock(const CDeclObject& decl, const std::tm& today, BYTE block[kLXDeclarationSize],
                           BYTE classBlock[kLXClassSize]) {
  std::vector<const CTpObject*> points;
  for (const CTpObject* p : decl.route.points)
    if (p->role != kRoleFinishPoint) points.push_back(p);
  if (points.size() > static_cast<size_t>(kLXDeclarationPoints)) return false;
  std::memset(block, 0, kLXDeclarationSize);
  std::memset(classBlock, 0, kLXClassSize);
  Put(block + LXD_PILOT, 18, decl.pilot);
  Put(block + LXD_GLIDER_TYPE, 11, decl.gliderType);
  Put(block + LXD_COMP_ID, 3, decl.competitionId);
  Put(block + LXD_GLIDER_ID, 7, decl.gliderId);
  Put(block + LXD_BLANKS, 9, "");
  block[LXD_DAY] = static_cast<BYTE>(today.tm_mday);
  block[LXD_MONTH] = static_cast<BYTE>(today.tm_mon + 1);
  block[LXD_YEAR] = static_cast<BYTE>(today.tm_year + 1900 - 2000);
  for (size_t k = 0; k < points.size(); ++k) {
    const CTpObject& p = *points[k];
    PutBigEndian32(block + LXD_LATITUDES + 4 * k, static_cast<int32_t>(p.latitude * 60000.0));
    PutBigEndian32(block + LXD_LONGITUDES + 4 * k, static_cast<int32_t>(p.longitude * 60000.0));
    Put(block + LXD_NAMES + 9 * k, 8, p.name);
    block[LXD_TYPES + k] = p.role == kRoleTakeoff ? LX_POINT_TAKEOFF : p.role == kRoleLandingFollow ? LX_POINT_LANDING
                                                                                                    : LX_POINT_TURN;
  }
  block[LXD_COUNT] = static_cast<BYTE>(points.size() > 4 ? points.size() - 4 : 0);
  Put(classBlock, 8, decl.competitionClass);
  return true;
}

bool ParseDeclarationBlock(const BYTE block[kLXDeclarationSize], const BYTE classBlock[kLXClassSize],
                           CDeclObject& decl) {
  const int count = block[LXD_COUNT] + 4;
  if (count > kLXDeclarationPoints) return false;
  decl.gliderType = Get(block + LXD_GLIDER_TYPE, 12);
  decl.pilot = Get(block + LXD_PILOT, 19);
  decl.competitionId = Get(block + LXD_COMP_ID, 4);
  decl.gliderId = Get(block + LXD_GLIDER_ID, 8);
  decl.competitionClass = Get(classBlock, kLXClassSize);
  for (int k = 0; k < count; ++k) {
    const BYTE type = block[LXD_TYPES + k];
    const int role = type == LX_POINT_TAKEOFF ? kRoleTakeoff : type == LX_POINT_LANDING ? kRoleLandingFollow : kRoleTurn;
    decl.route.AddPoint(Get(block + LXD_NAMES + 9 * k, 9), GetBigEndian32(block + LXD_LATITUDES + 4 * k) / 60000.0f,
                        GetBigEndian32(block + LXD_LONGITUDES + 4 * k) / 60000.0f, role);
  }
  return true;
}
